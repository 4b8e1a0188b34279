#pragma once

#include <QAbstractNativeEventFilter>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

class Magnifier;
class QScreen;
class QWidget;

// Picks a colour from an X server's screen: takes the pointer (as a crosshair) and the
// keyboard, and reads the pixel under the hotspot from the root window, in device pixels.
// A left click, Return or Space takes it; Esc or a right click gives up; the arrow keys
// move the pointer by one device pixel, by ten with Shift. A magnifier follows the pointer.
class GrabPicker : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

public:
  explicit GrabPicker(QObject *parent = nullptr);
  ~GrabPicker() override;

  // Whether the program runs on an X server at all.
  static bool available();
  // Starts on the screen of the window; ends in exactly one of the signals below.
  void start(QWidget *window);
  bool isPicking() const { return picking_; }

  // Puts the hotspot on a device pixel of the root window and brings the magnifier after
  // it, painted, as a pointer move does.
  void moveTo(QPoint device);
  Magnifier *magnifier() const { return magnifier_.get(); }

  bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
  void picked(QColor colour);
  void cancelled();
  // The screen cannot be read.
  void failed(const QString &reason);
  // Another program kept the pointer or the keyboard for a second.
  void busy();

private:
  // How the root window's pixels are laid out in an image the server sends.
  struct PixelFormat {
    int bitsPerPixel = 32;
    bool mostSignificantFirst = false;
    std::uint32_t masks[3] = {0xFF0000, 0xFF00, 0xFF};
  };

  bool prepare(QWidget *window);
  void tryGrab();
  void release();
  void finish();
  void takeAt(QPoint device);
  void refresh();
  void moveBy(int dx, int dy);
  xcb_keysym_t keysymOf(xcb_keycode_t code) const;
  // The device pixels of an area of the root window, never the magnifier's own: where it
  // has been in this pick, as they were before it came. Transparent outside the root.
  QImage read(const QRect &area) const;
  // The device pixels of an area of the root window as the server has them now.
  QImage readScreen(const QRect &area) const;
  // Before the magnifier covers an area (device pixels): keeps what it is about to cover.
  void keepWhatLiesBeneath(const QRect &magnifierArea);
  // The device pixels a window at a logical area of the screen covers.
  static QRect deviceAreaOf(const QRect &logical, const QScreen *screen);

  xcb_connection_t *connection_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  QRect rootArea_;
  PixelFormat format_;
  xcb_cursor_t cursor_ = XCB_NONE;
  xcb_keycode_t firstKeycode_ = 0;
  int keysymsPerKeycode_ = 0;
  std::vector<xcb_keysym_t> keysyms_;
  QPoint hotspot_;
  bool picking_ = false;
  bool grabbed_ = false;
  bool refreshQueued_ = false;
  int grabAttempts_ = 0;
  QTimer retry_;
  std::unique_ptr<Magnifier> magnifier_;
  // What the magnifier has covered in this pick, as it was before: parts that never overlap.
  struct Beneath {
    QRect area;
    QImage pixels;
  };
  std::vector<Beneath> beneath_;
  QRegion covered_;
};

// One colour channel of a pixel in the screen's layout, as 0..255: the bits under mask
// scaled from their own range, so that 5, 6, 8 and 10 bits a channel all read exactly.
int channelOfPixel(std::uint32_t pixel, std::uint32_t mask);
