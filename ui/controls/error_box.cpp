/*
 * Blocks in a modal error box until the user closes it.
 */
#include "ui/controls/error_box.h"

#include <QCoreApplication>
#include <QMessageBox>

void showErrorBox(QWidget *window, const QString &text) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("ErrorBox", "Pigmora."),
                  text, QMessageBox::Ok, window);
  // Without this, text that looks like markup would be rendered as rich text.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
