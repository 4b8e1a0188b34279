// A stand-in for the desktop's screenshot portal on a private session bus: it owns
// org.freedesktop.portal.Desktop, answers PickColor with a request path and then sends
// that request's Response, as the real portal does once the user has chosen.
//
//   fake_portal [--response N] [--colour R,G,B | --colour none] [--reply-delay MS]
//               [--answer-delay MS]
//
// It prints "ready" once it owns the name, "PickColor <parent window> <handle_token>" for
// each call, and "replied" and "answered" just before it sends the reply and the Response.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTimer>

#include <cstdio>

namespace {

// Travels over D-Bus as one structure of three doubles, (ddd). The two operators below must keep
// the same field order.
struct PortalColour {
  double r, g, b;
};

QDBusArgument &operator<<(QDBusArgument &argument, const PortalColour &colour) {
  argument.beginStructure();
  argument << colour.r << colour.g << colour.b;
  argument.endStructure();
  return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalColour &colour) {
  argument.beginStructure();
  argument >> colour.r >> colour.g >> colour.b;
  argument.endStructure();
  return argument;
}

} // namespace

// Lets QVariant hold the colour. It has to stand at global scope and before the first
// QVariant::fromValue of this type.
Q_DECLARE_METATYPE(PortalColour)

class FakeScreenshotPortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")

public:
  // Unsigned because its type sets the D-Bus type of the signal's first argument: a uint is sent
  // as u, an int would go out as i.
  uint response = 0;
  bool withColour = true;
  PortalColour colour{0.2, 0.4, 0.6};
  int replyDelay = 0;
  int answerDelay = 0;

public slots:
  // QtDBus fills in the trailing QDBusMessage itself; it is not part of the method's D-Bus
  // signature. The slot needs it for the caller's name and for the late reply.
  QDBusObjectPath PickColor(const QString &parentWindow, const QVariantMap &options,
                            const QDBusMessage &call) {
    const QString token = options.value(QStringLiteral("handle_token")).toString();
    say(QStringLiteral("PickColor %1 %2").arg(parentWindow, token));
    // The request path holds the caller's unique name without its colon and with dots as
    // underscores: ":1.42" with token "t" gives .../request/1_42/t. A client can thus work out the
    // path and subscribe before it calls.
    QString sender = call.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QDBusObjectPath handle(
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));
    // Tells QtDBus to send no reply when the slot returns, so the empty path returned below is not
    // sent.
    call.setDelayedReply(true);
    // The message is captured by value, as the reference ends with the slot. The second timer
    // starts only once the reply is sent, so the Response follows it: delays of 200 and 300 put it
    // about 500 ms after the call.
    QTimer::singleShot(replyDelay, this, [this, call, handle] {
      say("replied");
      QDBusConnection::sessionBus().send(call.createReply(QVariant::fromValue(handle)));
      QTimer::singleShot(answerDelay, this, [this, handle] { answer(handle); });
    });
    return {};
  }

private:
  static void say(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    // Output to a pipe is buffered in blocks, so without the flush a program waiting for a line
    // would not see it in time.
    std::fflush(stdout);
  }

  void answer(const QDBusObjectPath &handle) {
    say("answered");
    QVariantMap results;
    // Independent of the response code: "--colour none" with code 0 reports a choice whose results
    // are empty.
    if (withColour)
      results.insert(QStringLiteral("color"), QVariant::fromValue(colour));
    QDBusMessage signal = QDBusMessage::createSignal(
        handle.path(), QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"));
    signal << response << results;
    QDBusConnection::sessionBus().send(signal);
  }
};

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  // QtDBus can marshal the colour only after its operators are registered, so this comes before
  // any call can arrive.
  qDBusRegisterMetaType<PortalColour>();
  QCommandLineParser options;
  const QCommandLineOption response("response", "0 chosen, 1 cancelled, 2 other", "N", "0");
  const QCommandLineOption colour("colour", "R,G,B in 0..1, or none", "RGB", "0.2,0.4,0.6");
  const QCommandLineOption replyDelay("reply-delay", "ms before the method's reply", "MS", "0");
  const QCommandLineOption answerDelay("answer-delay", "ms before the Response", "MS", "0");
  options.addOptions({response, colour, replyDelay, answerDelay});
  options.process(app);

  FakeScreenshotPortal portal;
  portal.response = options.value(response).toUInt();
  portal.replyDelay = options.value(replyDelay).toInt();
  portal.answerDelay = options.value(answerDelay).toInt();
  if (options.value(colour) == QLatin1String("none")) {
    portal.withColour = false;
  } else {
    const QStringList parts = options.value(colour).split(QLatin1Char(','));
    // A wrong number of parts ends with status 2, before the bus is touched; a failure on the bus
    // gives 1.
    if (parts.size() != 3) {
      std::fprintf(stderr, "fake_portal: --colour takes R,G,B\n");
      return 2;
    }
    portal.colour = {parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble()};
  }

  QDBusConnection bus = QDBusConnection::sessionBus();
  // The object is registered before the name is taken, so a client that sees the name finds the
  // object already there. "ready" is printed only when both have succeeded.
  if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                          QDBusConnection::ExportAllSlots) ||
      !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
    std::fprintf(stderr, "fake_portal: %s\n", qPrintable(bus.lastError().message()));
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return QCoreApplication::exec();
}

#include "fake_portal.moc"
