/*
 * Picks one screen pixel over XCB and reports its colour by signal. start() has prepare() read the
 * root window's size, pixel layout and key table; tryGrab() then repeats until it holds both
 * pointer and keyboard, and installs the native event filter. The filter turns X events into
 * hotspot moves, a take or a cancel. Moves are merged into one queued refresh(), which brings the
 * magnifier along through moveTo(). Pixels come from readScreen(), and read() paints kept ones
 * over the places the magnifier has covered.
 */
#include "ui/picking/grab_picker.h"

#include "ui/picking/magnifier.h"
#include "x11/display.h"
#include "x11/xcb_helpers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

template <typename T> using XcbReply = pigmora::xcb::Reply<T>;

// Keysyms of the keys that act while picking (X11/keysymdef.h).
enum : xcb_keysym_t {
  kSpace = 0x0020,
  kReturn = 0xff0d,
  kEscape = 0xff1b,
  kLeft = 0xff51,
  kUp = 0xff52,
  kRight = 0xff53,
  kDown = 0xff54,
  kKeypadSpace = 0xff80,
  kKeypadEnter = 0xff8d,
  kKeypadLeft = 0xff96,
  kKeypadUp = 0xff97,
  kKeypadRight = 0xff98,
  kKeypadDown = 0xff99,
};

constexpr std::uint16_t kCrosshairGlyph = 34; // XC_crosshair of the cursor font
// Twenty attempts have nineteen waits of 50 ms between them, so busy() comes after about 950 ms
// plus the requests' own time.
constexpr int kGrabAttempts = 20;
constexpr int kGrabRetryMs = 50;

// The logical point of a device pixel and the screen it lies on. Qt keeps each screen's
// top-left corner where the X server has it and scales from there.
QPoint logicalOf(QPoint device, QScreen **screenOut) {
  QScreen *found = QGuiApplication::primaryScreen();
  for (QScreen *screen : QGuiApplication::screens()) {
    // Only the size is scaled: a 1920 x 1080 screen at (1920, 0) with ratio 2 spans 3840 x 2160
    // device pixels from there.
    const QRect g = screen->geometry();
    const QRect native(g.topLeft(), (QSizeF(g.size()) * screen->devicePixelRatio()).toSize());
    if (native.contains(device)) {
      found = screen;
      break;
    }
  }
  *screenOut = found;
  // Device (2021, 51) on such a screen is (50.5, 25.5) from its corner and gives (1970, 25). Floor
  // rounds negative offsets, possible with the fallback screen, the same way.
  const QPoint origin = found->geometry().topLeft();
  const QPointF offset = QPointF(device - origin) / found->devicePixelRatio();
  return origin + QPoint(int(std::floor(offset.x())), int(std::floor(offset.y())));
}

} // namespace

int channelOfPixel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0)
    return 0;
  // The mask must be one unbroken run of bits. For a 10-bit channel top is 1023, and c = 802 gives
  // (204510 + 511) / 1023 = 200, where truncating gives 199. 64 bits keep the shift and the
  // product in range even for a 32-bit mask.
  const std::uint32_t bits = std::popcount(mask);
  const std::uint64_t c = (pixel & mask) >> std::countr_zero(mask);
  const std::uint64_t top = (std::uint64_t(1) << bits) - 1;
  // Rounded to the nearest 8-bit value: truncating would take 1 off most 10-bit channels.
  return int((c * 255 + top / 2) / top);
}

GrabPicker::GrabPicker(QObject *parent) : QObject(parent) {
  retry_.setSingleShot(true);
  retry_.setInterval(kGrabRetryMs);
  connect(&retry_, &QTimer::timeout, this, &GrabPicker::tryGrab);
}

GrabPicker::~GrabPicker() {
  release();
  if (connection_ && cursor_ != XCB_NONE && qGuiApp)
    xcb_free_cursor(connection_, cursor_);
}

bool GrabPicker::available() { return x11Connection() != nullptr; }

void GrabPicker::start(QWidget *window) {
  if (picking_)
    return;
  picking_ = true;
  if (!prepare(window)) {
    picking_ = false;
    emit failed(tr("Pigmora can read no pixels from this screen."));
    return;
  }
  grabAttempts_ = 0;
  tryGrab();
}

bool GrabPicker::prepare(QWidget *window) {
  if (!available())
    return false;
  connection_ = x11Connection();
  xcb_connection_t *c = connection_;
  // The window must not be null; winId() makes it native if it is not yet. The reply names the
  // root above it, which settles the X screen used from here on.
  XcbReply<xcb_get_geometry_reply_t> onWindow(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window->winId())), nullptr));
  if (!onWindow)
    return false;
  root_ = onWindow->root;
  XcbReply<xcb_get_geometry_reply_t> root(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, root_), nullptr));
  if (!root)
    return false;
  rootArea_ = QRect(0, 0, root->width, root->height);

  // The layout of the root window's pixels: its visual's masks, the bits a pixel of its
  // depth takes in an image, and the server's byte order.
  const xcb_setup_t *setup = xcb_get_setup(c);
  format_ = {};
  format_.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  const xcb_screen_t *screen = nullptr;
  for (auto it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it))
    if (it.data->root == root_)
      screen = it.data;
  if (!screen)
    return false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == screen->root_depth)
      format_.bitsPerPixel = f.data->bits_per_pixel;
  bool visualFound = false;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == screen->root_visual) {
        format_.masks[0] = v.data->red_mask;
        format_.masks[1] = v.data->green_mask;
        format_.masks[2] = v.data->blue_mask;
        visualFound = true;
      }
  // A colour-mapped screen (8 bits and fewer) has no masks to read colours with.
  if (!visualFound || !format_.masks[0] ||
      (format_.bitsPerPixel != 16 && format_.bitsPerPixel != 24 && format_.bitsPerPixel != 32))
    return false;

  // Read again at each start, so a layout changed between two picks is followed. Each keycode has
  // a row of keysyms_per_keycode entries, the first row being min_keycode's; keysymOf() relies on
  // that order.
  firstKeycode_ = setup->min_keycode;
  XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
      c,
      xcb_get_keyboard_mapping(c, setup->min_keycode,
                               setup->max_keycode - setup->min_keycode + 1),
      nullptr));
  if (!mapping)
    return false;
  keysymsPerKeycode_ = mapping->keysyms_per_keycode;
  const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
  keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));

  // Made once and reused by later picks. In the cursor font a shape's mask is the glyph after it,
  // hence the + 1. The cursor stays valid when the font is closed.
  if (cursor_ == XCB_NONE) {
    const xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, 6, "cursor");
    cursor_ = xcb_generate_id(c);
    xcb_create_glyph_cursor(c, cursor_, font, font, kCrosshairGlyph, kCrosshairGlyph + 1, 0, 0,
                            0, 0xFFFF, 0xFFFF, 0xFFFF);
    xcb_close_font(c, font);
  }
  if (!magnifier_)
    magnifier_ = std::make_unique<Magnifier>();
  return true;
}

void GrabPicker::tryGrab() {
  xcb_connection_t *c = connection_;
  const std::uint16_t pointerEvents = XCB_EVENT_MASK_BUTTON_PRESS |
                                      XCB_EVENT_MASK_BUTTON_RELEASE |
                                      XCB_EVENT_MASK_POINTER_MOTION;
  // With owner_events 0 the grabbed events are reported against root_, even over this program's
  // own windows; nativeEventFilter() recognises them by that.
  XcbReply<xcb_grab_pointer_reply_t> pointer(xcb_grab_pointer_reply(
      c,
      xcb_grab_pointer(c, 0, root_, pointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                       XCB_NONE, cursor_, XCB_CURRENT_TIME),
      nullptr));
  const bool pointerTaken = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
  XcbReply<xcb_grab_keyboard_reply_t> keyboard(
      xcb_grab_keyboard_reply(c,
                              xcb_grab_keyboard(c, 0, root_, XCB_CURRENT_TIME,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                              nullptr));
  const bool keyboardTaken = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
  if (!pointerTaken || !keyboardTaken) {
    // A menu closing at this moment, or another program, holds one of them.
    if (pointerTaken)
      xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    if (keyboardTaken)
      xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    // No reply is awaited here, so without the flush an ungrab could sit in the output buffer and
    // hold the device through the pause.
    xcb_flush(c);
    if (++grabAttempts_ < kGrabAttempts) {
      retry_.start();
    } else {
      picking_ = false;
      emit busy();
    }
    return;
  }
  grabbed_ = true;
  QCoreApplication::instance()->installNativeEventFilter(this);

  XcbReply<xcb_query_pointer_reply_t> where(
      xcb_query_pointer_reply(c, xcb_query_pointer(c, root_), nullptr));
  const QPoint start = where ? QPoint(where->root_x, where->root_y) : rootArea_.center();
  moveTo(start);
}

void GrabPicker::release() {
  // Stopped even without a grab, because a retry may be pending then. The rest runs once per grab;
  // a second call changes nothing.
  retry_.stop();
  if (!grabbed_)
    return;
  grabbed_ = false;
  if (QCoreApplication *app = QCoreApplication::instance())
    app->removeNativeEventFilter(this);
  if (magnifier_)
    magnifier_->hide();
  beneath_.clear();
  covered_ = QRegion();
  xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
  xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
  // A round trip: when the signal goes out, another program can take both.
  XcbReply<xcb_get_input_focus_reply_t> sync(
      xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void GrabPicker::finish() {
  release();
  picking_ = false;
}

void GrabPicker::takeAt(QPoint device) {
  // Read before finish(), because release() drops the kept pixels that read() needs where the
  // magnifier has been. The signal comes last, so a slot finds the input released and can start a
  // new pick.
  const QColor colour = QColor::fromRgb(read(QRect(device, QSize(1, 1))).pixel(0, 0));
  finish();
  emit picked(colour);
}

void GrabPicker::moveTo(QPoint device) {
  hotspot_ = device;
  QScreen *screen = nullptr;
  const QPoint logical = logicalOf(device, &screen);
  // placeFor() may resize the magnifier, so size() is asked only after it. The new place must be
  // saved before the window moves or shows there, or the copy would hold the magnifier itself.
  if (const std::optional<QPoint> place = magnifier_->placeFor(logical, screen)) {
    keepWhatLiesBeneath(deviceAreaOf(QRect(*place, magnifier_->size()), screen));
    magnifier_->move(*place);
    if (grabbed_ && !magnifier_->isVisible()) {
      magnifier_->show();
      magnifier_->raise();
    }
  } else {
    // A screen so small that the magnifier would cover the very pixel being picked.
    magnifier_->hide();
  }
  const int half = Magnifier::kSpan / 2;
  magnifier_->showPixels(
      read(QRect(device - QPoint(half, half), QSize(Magnifier::kSpan, Magnifier::kSpan))));
}

void GrabPicker::keepWhatLiesBeneath(const QRect &magnifierArea) {
  // Pixels covered earlier in this pick may already show the magnifier, so they are not read
  // again. With x 0..99 covered, a move to 10..109 reads just the strip 100..109.
  const QRegion fresh = QRegion(magnifierArea & rootArea_) - covered_;
  for (const QRect &part : fresh)
    beneath_.push_back({part, readScreen(part)});
  covered_ += fresh;
}

QRect GrabPicker::deviceAreaOf(const QRect &logical, const QScreen *screen) {
  const QPoint origin = screen->geometry().topLeft();
  const qreal ratio = screen->devicePixelRatio();
  const QPointF from = QPointF(logical.topLeft() - origin) * ratio;
  // The far edge is the corner plus the whole size, as bottomRight() lies one short of it. At
  // ratio 1.5 on a screen at 0, a logical span of 100 from 11 has edges 16.5 and 166.5, rounded
  // outwards to 16 and 167. The QRect includes its second point, which is already the spare pixel
  // on that side, so only left and top are adjusted: 15..167.
  const QPointF to =
      QPointF(logical.topLeft() + QPoint(logical.width(), logical.height()) - origin) * ratio;
  // A device pixel more each side: the window's edge may round either way.
  return QRect(origin + QPoint(int(std::floor(from.x())), int(std::floor(from.y()))),
               origin + QPoint(int(std::ceil(to.x())), int(std::ceil(to.y()))))
      .adjusted(-1, -1, 0, 0);
}

void GrabPicker::refresh() {
  // Cleared first, so that a later motion can queue again. The pick may have ended while this call
  // waited.
  refreshQueued_ = false;
  if (grabbed_)
    moveTo(hotspot_);
}

void GrabPicker::moveBy(int dx, int dy) {
  const QPoint target(std::clamp(hotspot_.x() + dx, rootArea_.left(), rootArea_.right()),
                      std::clamp(hotspot_.y() + dy, rootArea_.top(), rootArea_.bottom()));
  xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, std::int16_t(target.x()),
                   std::int16_t(target.y()));
  xcb_flush(connection_);
  // Set at once, not left to the motion event the warp causes, so that quick key presses add up:
  // two steps left from 100 reach 98.
  hotspot_ = target;
  if (!refreshQueued_) {
    refreshQueued_ = true;
    QMetaObject::invokeMethod(this, &GrabPicker::refresh, Qt::QueuedConnection);
  }
}

xcb_keysym_t GrabPicker::keysymOf(xcb_keycode_t code) const {
  // Takes the first keysym of the key's row, whatever Shift or Num Lock say. With first keycode 8
  // and 7 keysyms a key, keycode 9 has index 7. A code below the first wraps round here and is
  // rejected in the return.
  const std::size_t index = std::size_t(code - firstKeycode_) * keysymsPerKeycode_;
  return code >= firstKeycode_ && index < keysyms_.size() ? keysyms_[index] : 0;
}

bool GrabPicker::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
  if (!grabbed_ || eventType != "xcb_generic_event_t")
    return false;
  const auto *event = static_cast<const xcb_generic_event_t *>(message);
  switch (event->response_type & 0x7F) {
  case XCB_MOTION_NOTIFY: {
    const auto *motion = reinterpret_cast<const xcb_motion_notify_event_t *>(event);
    if (motion->event != root_)
      return false;
    hotspot_ = QPoint(motion->root_x, motion->root_y);
    // Every motion waiting in the queue is read before the magnifier follows once.
    if (!refreshQueued_) {
      refreshQueued_ = true;
      QMetaObject::invokeMethod(this, &GrabPicker::refresh, Qt::QueuedConnection);
    }
    return true;
  }
  case XCB_BUTTON_PRESS: {
    const auto *press = reinterpret_cast<const xcb_button_press_event_t *>(event);
    if (press->event != root_)
      return false;
    if (press->detail == XCB_BUTTON_INDEX_1) {
      takeAt(QPoint(press->root_x, press->root_y));
    } else if (press->detail == XCB_BUTTON_INDEX_3) {
      finish();
      emit cancelled();
    }
    return true;
  }
  case XCB_BUTTON_RELEASE:
    return reinterpret_cast<const xcb_button_release_event_t *>(event)->event == root_;
  case XCB_KEY_PRESS: {
    const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
    if (key->event != root_)
      return false;
    const int step = (key->state & XCB_MOD_MASK_SHIFT) ? 10 : 1;
    switch (keysymOf(key->detail)) {
    case kReturn:
    case kKeypadEnter:
    case kSpace:
    case kKeypadSpace:
      takeAt(hotspot_);
      break;
    case kEscape:
      finish();
      emit cancelled();
      break;
    case kLeft:
    case kKeypadLeft:
      moveBy(-step, 0);
      break;
    case kRight:
    case kKeypadRight:
      moveBy(step, 0);
      break;
    case kUp:
    case kKeypadUp:
      moveBy(0, -step);
      break;
    case kDown:
    case kKeypadDown:
      moveBy(0, step);
      break;
    default:
      break;
    }
    return true;
  }
  case XCB_KEY_RELEASE:
    return reinterpret_cast<const xcb_key_release_event_t *>(event)->event == root_;
  default:
    return false;
  }
}

QImage GrabPicker::read(const QRect &area) const {
  QImage image = readScreen(area);
  if (!covered_.intersects(area))
    return image;
  // Where the magnifier is or has been, the screen shows it, or what was left of it until
  // the window beneath repaints: those pixels come as they were before it came.
  QPainter painter(&image);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const Beneath &part : beneath_)
    if (part.area.intersects(area))
      painter.drawImage(part.area.topLeft() - area.topLeft(), part.pixels);
  return image;
}

QImage GrabPicker::readScreen(const QRect &area) const {
  QImage image(area.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // The X server refuses an image request that reaches outside the root window, so the rest stays
  // transparent. For hotspot (0, 0) the magnifier's area starts at (-7, -7): the clip is 8 x 8 and
  // lands from column and row 7 on.
  const QRect clip = area & rootArea_;
  if (clip.isEmpty())
    return image;
  XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(clip.x()),
                    std::int16_t(clip.y()), std::uint16_t(clip.width()),
                    std::uint16_t(clip.height()), ~0u),
      nullptr));
  if (!reply)
    return image;
  const std::uint8_t *data = xcb_get_image_data(reply.get());
  // Rows may be padded, so their length comes from the data, not the width: 15 pixels of 24 bits
  // are 45 bytes, but 48 when rows are padded to 32 bits.
  const int stride = xcb_get_image_data_length(reply.get()) / clip.height();
  const int bytes = format_.bitsPerPixel / 8;
  for (int y = 0; y < clip.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y + clip.y() - area.y()));
    for (int x = 0; x < clip.width(); ++x) {
      const std::uint8_t *p = data + y * stride + x * bytes;
      std::uint32_t value = 0;
      // k = 0 fetches the most significant byte in either order: 33 22 11 00 sent least
      // significant first and 00 11 22 33 sent the other way both give 0x00112233.
      for (int k = 0; k < bytes; ++k)
        value |= std::uint32_t(p[format_.mostSignificantFirst ? k : bytes - 1 - k])
                 << (8 * (bytes - 1 - k));
      line[x + clip.x() - area.x()] =
          qRgb(channelOfPixel(value, format_.masks[0]), channelOfPixel(value, format_.masks[1]),
               channelOfPixel(value, format_.masks[2]));
    }
  }
  return image;
}
