/*
 * Builds a critical message box on the stack and blocks in its event loop until it is closed.
 */
#include "ui/window/error_box.h"

#include "ui/program_name.h"

#include <QMessageBox>

void showErrorBox(QWidget *window, const QString &text) {
  QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kProgramName), text,
                  QMessageBox::Ok, window);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
