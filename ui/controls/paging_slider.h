#pragma once

#include <QSlider>

// A slider that pages toward a press anywhere in its box, not only on the thin groove: the
// box is as tall as the row, and a press above or below the groove means the same place
// along it. A press on the handle drags it as usual.
class PagingSlider : public QSlider {
  Q_OBJECT

public:
  PagingSlider(Qt::Orientation orientation, QWidget *parent);

protected:
  void mousePressEvent(QMouseEvent *event) override;
};
