#pragma once

#include <QColor>
#include <QObject>
#include <QVariantMap>

class QWidget;

// Picks a colour by asking the desktop through its XDG portal
// (org.freedesktop.portal.Screenshot.PickColor on the session bus), for a desktop where a
// program may not read the screen itself. The answer comes as a signal on the request
// object; nothing waits for it.
class PortalPicker : public QObject {
  Q_OBJECT

public:
  explicit PortalPicker(QObject *parent = nullptr);

  // The portal's dialog is given the window as its parent. Ends in exactly one of the
  // signals below.
  void start(QWidget *window);
  bool isPicking() const { return picking_; }

  // How the window is named to the portal: "x11:" and its X window id in hexadecimal, or
  // nothing where the window is not an X11 window.
  static QString parentWindowHandle(QWidget *window);

signals:
  void picked(QColor colour);
  void cancelled();
  // The portal ended the request without a colour and without saying why (response 2).
  // Not a sign that the desktop cannot pick: the wlroots backend answers so both when the
  // user cancels and when its own reading of the pixel fails.
  void endedWithoutColour();
  void failed(const QString &reason);

private slots:
  // org.freedesktop.portal.Request.Response: 0 answered, 1 cancelled, 2 ended otherwise.
  void answered(uint response, const QVariantMap &results);

private:
  void listen(const QString &requestPath);
  void stopListening();
  void fail(const QString &reason);

  QString requestPath_;
  int requests_ = 0;
  bool picking_ = false;
};
