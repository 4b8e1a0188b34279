#pragma once

#include <QFont>

// The Japanese gothic face the windows are drawn in, at a height in pixels. One face for
// the whole text keeps kana and Latin in the same design.
QFont gothicFont(int pixelSize, bool bold);
// Its proportional sibling.
QFont proportionalGothicFont(int pixelSize);

// The application's font is font while one exists, then what it was. A line edit lays out
// its first, empty text in the application's font before it takes its window's: with the
// window's own font in place while its controls are built, the system font is not loaded
// and measured on the way to the first frame.
class ApplicationFontWhileBuilding {
public:
  explicit ApplicationFontWhileBuilding(const QFont &font);
  ~ApplicationFontWhileBuilding();
  ApplicationFontWhileBuilding(const ApplicationFontWhileBuilding &) = delete;
  ApplicationFontWhileBuilding &operator=(const ApplicationFontWhileBuilding &) = delete;

private:
  QFont saved_;
};
