#pragma once

class QString;
class QWidget;

// The program's error box over window, with text shown as plain text, never read as markup
// (it may quote what the user typed or what the desktop said). Returns once it is closed.
void showErrorBox(QWidget *window, const QString &text);
