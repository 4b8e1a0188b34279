#include "ui/window/window_placement.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "x11/display.h"
#include "x11/xcb_helpers.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace {

using pigmora::xcb::Reply;

using pigmora::xcb::Intern;

// The atoms of a window's ATOM-list property; nothing when the window has no such property.
std::optional<std::vector<xcb_atom_t>> atomList(xcb_connection_t *c, xcb_window_t window,
                                                xcb_atom_t property) {
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply || reply->format != 32)
    return std::nullopt;
  const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
  return std::vector<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

bool holds(const std::optional<std::vector<xcb_atom_t>> &list, xcb_atom_t atom) {
  return list && std::find(list->begin(), list->end(), atom) != list->end();
}

bool windowManagerSupports(xcb_connection_t *c, xcb_window_t root, xcb_atom_t atom) {
  return holds(atomList(c, root, Intern(c, "_NET_SUPPORTED")), atom);
}

bool readFrameExtents(xcb_connection_t *c, xcb_window_t window, xcb_atom_t extents,
                      QMargins &margins) {
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
    return false;
  const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
  margins = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])); // left, right, top, bottom
  return true;
}

} // namespace

namespace {

struct FrameQuery {
  xcb_connection_t *connection = nullptr;
  xcb_window_t window = 0;
  xcb_atom_t extents = XCB_ATOM_NONE;
};

// Nothing to ask where the platform is not X11 or the window manager does not answer.
bool prepareFrameQuery(QWidget *window, FrameQuery &query, xcb_atom_t &request,
                       xcb_window_t &root) {
  query.connection = x11Connection();
  if (!query.connection)
    return false;
  query.window = static_cast<xcb_window_t>(window->winId());
  root = x11Root(query.connection);
  // This runs on the way to the first frame: one round trip for the three names.
  pigmora::xcb::InternAll(
      query.connection, {"_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_SUPPORTED"});
  request = Intern(query.connection, "_NET_REQUEST_FRAME_EXTENTS");
  query.extents = Intern(query.connection, "_NET_FRAME_EXTENTS");
  return windowManagerSupports(query.connection, root, request);
}

const char *const kRequestedProperty = "pigmoraFrameRequested";

} // namespace

void requestFrameMargins(QWidget *window) {
  FrameQuery query;
  xcb_atom_t request;
  xcb_window_t root;
  if (!prepareFrameQuery(window, query, request, root))
    return;
  // The window manager answers by setting _NET_FRAME_EXTENTS on the unmapped window.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = query.window;
  message.type = request;
  xcb_send_event(query.connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char *>(&message));
  xcb_flush(query.connection);
  window->setProperty(kRequestedProperty, true);
}

QMargins predictFrameMargins(QWidget *window) {
  if (!window->property(kRequestedProperty).toBool())
    requestFrameMargins(window);
  if (!window->property(kRequestedProperty).toBool())
    return {}; // not X11, or no window manager that answers
  // The request was checked and sent already; only the answer is left to read.
  xcb_connection_t *c = x11Connection();
  const FrameQuery query{c, static_cast<xcb_window_t>(window->winId()),
                         Intern(c, "_NET_FRAME_EXTENTS")};
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(200);
  QMargins margins;
  while (!readFrameExtents(query.connection, query.window, query.extents, margins)) {
    if (Clock::now() > deadline)
      return {};
    QThread::usleep(200);
  }
  return margins;
}

void setStayOnTop(QWidget *window, bool on) {
  // Changing the flags through the widget would make a new native window.
  Qt::WindowFlags flags = window->windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  window->overrideWindowFlags(flags);
  if (QWindow *handle = window->windowHandle())
    handle->setFlags(flags);
}

namespace {

// A window's outer rectangle on the screen (its frame included) and whether it shows; false
// when the server does not know it.
bool outerRectangle(xcb_connection_t *c, xcb_window_t window, xcb_window_t root,
                    xcb_atom_t extents, QRect &outer) {
  Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
  if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
    return false;
  Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
  if (!geometry || !origin)
    return false;
  QMargins frame;
  readFrameExtents(c, window, extents, frame); // none: no frame
  outer = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height) + frame;
  return true;
}

// What makes a window above this one cover nothing, and where a window's frame is: asked of
// the server once for every window looked at.
struct CoverAtoms {
  xcb_atom_t type, dock, state, hidden, extents;
  explicit CoverAtoms(xcb_connection_t *c)
      : type(Intern(c, "_NET_WM_WINDOW_TYPE")), dock(Intern(c, "_NET_WM_WINDOW_TYPE_DOCK")),
        state(Intern(c, "_NET_WM_STATE")), hidden(Intern(c, "_NET_WM_STATE_HIDDEN")),
        extents(Intern(c, "_NET_FRAME_EXTENTS")) {}
};

// A panel stays above whatever is raised, and a minimized window covers nothing.
bool coversNothing(xcb_connection_t *c, xcb_window_t window, const CoverAtoms &atoms) {
  return holds(atomList(c, window, atoms.type), atoms.dock) ||
         holds(atomList(c, window, atoms.state), atoms.hidden);
}

} // namespace

bool windowManagerIgnoresStayOnTop() {
  xcb_connection_t *c = x11Connection();
  if (!c)
    return false;
  const xcb_window_t root = x11Root(c);
  const auto supported = atomList(c, root, Intern(c, "_NET_SUPPORTED"));
  // No list at all: no window manager, and a raise works as asked.
  return supported && !holds(supported, Intern(c, "_NET_WM_STATE_ABOVE"));
}

bool coveredByAnotherWindow(QWidget *window) {
  xcb_connection_t *c = x11Connection();
  if (!c)
    return true;
  const xcb_window_t root = x11Root(c);
  const xcb_atom_t stacking = Intern(c, "_NET_CLIENT_LIST_STACKING");
  Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, stacking, XCB_ATOM_WINDOW, 0, 4096), nullptr));
  if (!list || list->format != 32)
    return true;
  const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(list.get()));
  const int count = xcb_get_property_value_length(list.get()) / 4;
  const auto own = xcb_window_t(window->winId());
  // Bottom to top: what comes after this window stands above it.
  const auto *at = std::find(windows, windows + count, own);
  if (at == windows + count)
    return true;
  const CoverAtoms atoms(c);
  QRect ownOuter;
  if (!outerRectangle(c, own, root, atoms.extents, ownOuter))
    return true;
  for (const auto *above = at + 1; above != windows + count; ++above) {
    QRect outer;
    if (outerRectangle(c, *above, root, atoms.extents, outer) && outer.intersects(ownOuter) &&
        !coversNothing(c, *above, atoms))
      return true;
  }
  return false;
}

namespace {

// Follows a hidden window with the pointer from the moment it shows until it has stayed in
// one place for a while. A window manager places a new window within this long of its
// mapping, or not at all; under load it may move it more than once on the way.
constexpr int kPlacementWaitMs = 1000;
const char *const kFollowerName = "pigmoraPointerFollower";

const char *const kKeeperName = "pigmoraPointerKeeper";
constexpr int kKeeperLookMs = 100;

// Where the program itself last put the pointer, newest last. Xwayland may carry out such a
// move late: it stands in for it with a pointer lock whose last place the compositor takes
// up only once the lock ends, when the window that held it goes or loses the pointer. The
// pointer then lands on one of these places after a newer one.
QList<QPoint> &recentTargets() {
  static QList<QPoint> targets;
  return targets;
}
constexpr qsizetype kRememberedTargets = 4;

bool onStaleTarget(QPoint pointer, QPoint target) {
  return pointer != target && recentTargets().contains(pointer);
}

// Puts the pointer on a point of the screen. On X11 without scaling the server is told at
// once; Qt would first ask the server where the pointer is, a round trip that the start-up
// makes on its way to the first frame.
void movePointerTo(QPoint global) {
  QList<QPoint> &targets = recentTargets();
  targets.removeAll(global);
  targets.append(global);
  if (targets.size() > kRememberedTargets)
    targets.removeFirst();
  xcb_connection_t *c = x11Connection();
  const QScreen *screen = QGuiApplication::screenAt(global);
  if (!c || !screen || screen->devicePixelRatio() != 1.0) {
    QCursor::setPos(global);
    return;
  }
  const xcb_window_t root = x11Root(c);
  xcb_warp_pointer(c, XCB_NONE, root, 0, 0, 0, 0, std::int16_t(global.x()),
                   std::int16_t(global.y()));
  xcb_flush(c);
}

// Where a top-level window's client origin is on the screen now. On X11 the server is asked:
// a move can come while the window manager is still framing the window, when the position
// it carries is not yet the window's place.
QPoint clientOriginOnScreen(QWidget *window) {
  if (xcb_connection_t *c = x11Connection()) {
    const xcb_window_t root = x11Root(c);
    Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), root, 0, 0), nullptr));
    if (origin)
      return QPoint(origin->dst_x, origin->dst_y) / window->devicePixelRatio();
  }
  return window->mapToGlobal(QPoint(0, 0));
}

// For a while after the program has put the pointer on a window, puts it back there should a
// late move of the program's own take it to an earlier place. A move of the user's is left
// alone.
class PointerKeeper : public QObject {
public:
  PointerKeeper(QObject *owner, QPoint target) : QObject(owner), target_(target) {
    setObjectName(QString::fromLatin1(kKeeperName));
    connect(&timer_, &QTimer::timeout, this, &PointerKeeper::look);
    timer_.start(kKeeperLookMs);
  }

  // One keeper a window: the newest place is the one kept.
  static void keep(QObject *owner, QPoint target) {
    delete owner->findChild<QObject *>(QString::fromLatin1(kKeeperName),
                                       Qt::FindDirectChildrenOnly);
    new PointerKeeper(owner, target);
  }

private:
  void look() {
    if (onStaleTarget(QCursor::pos(), target_))
      movePointerTo(target_);
    if (++looks_ * kKeeperLookMs >= kPlacementWaitMs) {
      timer_.stop();
      deleteLater();
    }
  }

  QPoint target_;
  QTimer timer_;
  int looks_ = 0;
};

class PointerFollowsPlacement : public QObject {
public:
  // placed: where the pointer was put for the place the window asked for.
  PointerFollowsPlacement(QWidget *window, QPoint clientPoint, QPoint placed)
      : QObject(window), window_(window), point_(clientPoint), placed_(placed) {
    setObjectName(QString::fromLatin1(kFollowerName));
    settled_.setSingleShot(true);
    settled_.setInterval(kPlacementWaitMs);
    connect(&settled_, &QTimer::timeout, this, &PointerFollowsPlacement::lastLook);
    window->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    // The move to the asked-for place comes while the window is being shown, before its
    // show event: only a move after that is the window manager's.
    if (event->type() == QEvent::Show && !settled_.isActive()) {
      settled_.start();
    } else if (event->type() == QEvent::Move && settled_.isActive()) {
      follow();
      settled_.start();
    }
    return false;
  }

private:
  void follow() {
    placed_ = clientOriginOnScreen(window_) + point_;
    movePointerTo(placed_);
  }

  // A last move may have come too late to be seen; the pointer goes after it unless the
  // user has taken it elsewhere meanwhile. Then it is kept there a while longer.
  void lastLook() {
    const QPoint pointer = QCursor::pos();
    const QPoint target = clientOriginOnScreen(window_) + point_;
    if ((pointer == placed_ && target != placed_) || onStaleTarget(pointer, target))
      follow();
    PointerKeeper::keep(window_, placed_);
    deleteLater();
  }

  QWidget *window_;
  QPoint point_;
  QPoint placed_;
  QTimer settled_;
};

} // namespace

void placePointerOn(QWidget *window, QPoint clientPoint) {
  if (window->isVisible()) {
    const QPoint target = window->mapToGlobal(clientPoint);
    movePointerTo(target);
    PointerKeeper::keep(window, target);
    return;
  }
  // Not framed yet: its client origin is only asked for, until the window manager says.
  const QPoint placed = window->geometry().topLeft() + clientPoint;
  movePointerTo(placed);
  delete window->findChild<QObject *>(QString::fromLatin1(kFollowerName),
                                      Qt::FindDirectChildrenOnly);
  new PointerFollowsPlacement(window, clientPoint, placed);
}
