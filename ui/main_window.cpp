#include "main_window.h"

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Pigmora."));
  setFixedSize(348, 232);
}
