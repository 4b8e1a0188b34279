/*
 * Writes one hint into a widget's tooltip and accessible texts, and names a spin's two arrows
 * after it.
 */
#include "hints.h"

#include "spin_arrows.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

void SetHint(QWidget *widget, const QString &hint) {
  widget->setToolTip(hint);
  widget->setAccessibleDescription(hint);
  const bool showsItsOwnText = qobject_cast<QLabel *>(widget) ||
                               qobject_cast<QAbstractButton *>(widget) ||
                               qobject_cast<QGroupBox *>(widget);
  // Labels, buttons and group boxes keep their own text as the name.
  if (!showsItsOwnText)
    widget->setAccessibleName(hint);
  if (auto *spin = qobject_cast<SpinArrows *>(widget))
    spin->describeArrows(hint);
}
