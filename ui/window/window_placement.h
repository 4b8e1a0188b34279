#pragma once

#include <QMargins>
#include <QPoint>

class QWidget;
// The frame the window manager will put around the top-level window, learnt before the
// window is shown so that it can be placed by its outer size without a visible jump.
// Zero where the platform cannot tell (no window manager, or not X11).
QMargins predictFrameMargins(QWidget *window);

// Asks the window manager for those margins without waiting for its answer, so that the
// window can be built meanwhile; predictFrameMargins then finds the answer waiting.
void requestFrameMargins(QWidget *window);

// How far the program's windows start from the screen's edges: the main window from the right,
// the sample window from the left, both from the bottom.
constexpr int kScreenSideGap = 16;
constexpr int kScreenBottomGap = 32;

// Puts a shown or hidden top-level window above all others, or back among them, keeping
// its native window.
void setStayOnTop(QWidget *window, bool on);

// Whether a window manager runs that does not keep windows above others (sway does not, for
// X11 windows): raising and activating from a timer then only makes a window ask for
// attention.
bool windowManagerIgnoresStayOnTop();

// Whether another window stands above this top-level window and overlaps it, by the window
// manager's stacking order. Where that cannot be told (not X11, no window manager that keeps
// the order), true: the window had better be raised than left under another.
bool coveredByAnotherWindow(QWidget *window);

// Puts the pointer on a point of a top-level window, in the window's client coordinates. For
// a window still hidden: at once where it was asked to be, and once more where the window
// manager really puts it, should that differ; one that ignores the place asked for (sway
// centres X11 windows) moves the window only after it has been shown.
void placePointerOn(QWidget *window, QPoint clientPoint);
