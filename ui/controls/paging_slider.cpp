/*
 * Takes a press that misses both groove and handle to the groove's middle line, at the same place
 * along the slider, and lets QSlider handle it there. The style's own hit test decides each case,
 * so the outcome follows the geometry of the style in use.
 */
#include "ui/controls/paging_slider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

PagingSlider::PagingSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent) {}

void PagingSlider::mousePressEvent(QMouseEvent *event) {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QPoint at = event->position().toPoint();
  const QStyle::SubControl hit =
      style()->hitTestComplexControl(QStyle::CC_Slider, &option, at, this);
  if (hit == QStyle::SC_SliderHandle || hit == QStyle::SC_SliderGroove) {
    QSlider::mousePressEvent(event);
    return;
  }
  // The same place along the slider, moved across onto the groove's middle.
  const QRect groove =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QPoint onGroove = orientation() == Qt::Horizontal ? QPoint(at.x(), groove.center().y())
                                                          : QPoint(groove.center().x(), at.y());
  if (style()->hitTestComplexControl(QStyle::CC_Slider, &option, onGroove, this) !=
      QStyle::SC_SliderGroove) {
    QSlider::mousePressEvent(event); // level with the handle: nothing to page toward
    return;
  }
  // All three positions move by the same offset and so stay in step: on a horizontal slider, a
  // press at y 3 with the groove's middle at y 10 shifts each by 7 and leaves x alone.
  const QPointF across(onGroove - at);
  QMouseEvent moved(event->type(), QPointF(onGroove), event->scenePosition() + across,
                    event->globalPosition() + across, event->button(), event->buttons(),
                    event->modifiers(), event->pointingDevice());
  QSlider::mousePressEvent(&moved);
  // QSlider answered the copy, but Qt reads the original to decide whether the press goes on to
  // the parent.
  event->setAccepted(moved.isAccepted());
}
