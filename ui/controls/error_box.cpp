#include "error_box.h"

#include <QMessageBox>

void showErrorBox(QWidget *window, const QString &text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Pigmora."), text, QMessageBox::Ok,
                  window);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
