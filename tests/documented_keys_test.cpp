// The keys the windows really bind, read off the live windows, against what the manual page
// and the README tell the user: a shortcut added, changed or dropped in the program must be
// written down in both, in its window's place.
#include "ui/main_window.h"
#include "ui/palette_window.h"
#include "ui/sample_window.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <utility>
#include <vector>

namespace {

// A key as the documents spell it: Qt's own names, but for the page keys written out and
// Shift+Tab, which arrives as Shift+Backtab from X11 and is bound both ways.
QString Spelt(const QKeySequence &sequence) {
  return sequence.toString(QKeySequence::PortableText)
      .replace(QLatin1String("PgDown"), QLatin1String("PageDown"))
      .replace(QLatin1String("PgUp"), QLatin1String("PageUp"))
      .replace(QLatin1String("Shift+Backtab"), QLatin1String("Shift+Tab"));
}

// The window an action works in: its nearest ancestor that is a window of its own, menus
// aside (a window may own another, as the main window owns the palette).
const QObject *WindowOf(const QAction *action) {
  for (const QObject *o = action->parent(); o; o = o->parent())
    if (const auto *w = qobject_cast<const QWidget *>(o);
        w && w->isWindow() && !qobject_cast<const QMenu *>(w))
      return w;
  return nullptr;
}

// Every key sequence bound to an action of the window, as the documents spell it ("Ctrl+C").
QStringList KeysOf(const QWidget &window) {
  QStringList keys;
  for (const QAction *action : window.findChildren<QAction *>())
    if (WindowOf(action) == &window)
      for (const QKeySequence &sequence : action->shortcuts())
        if (!sequence.isEmpty())
          keys << Spelt(sequence);
  keys.removeDuplicates();
  keys.sort();
  return keys;
}

QString ShortcutOf(const QWidget &window, const char *actionName) {
  const auto *action = window.findChild<QAction *>(QLatin1String(actionName));
  return action ? Spelt(action->shortcut()) : QString();
}

QString Read(const char *relativePath) {
  QFile file(QStringLiteral(PIGMORA_SOURCE_DIR "/") + QLatin1String(relativePath));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll());
}

// The bold key names of one subsection of the man page (".SS Title" up to the next heading):
// the words of its .B and .BR lines, quotes and separators dropped.
QStringList ManPageKeys(const QString &page, const QString &title) {
  QStringList words;
  bool inside = false;
  for (const QString &line : page.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String(".SS ")) || line.startsWith(QLatin1String(".SH "))) {
      inside = line == QLatin1String(".SS ") + title;
      continue;
    }
    if (!inside)
      continue;
    static const QRegularExpression bold(QStringLiteral("^\\.(B|BR|RB) "));
    if (!bold.match(line).hasMatch())
      continue;
    QString text = line.mid(line.indexOf(QLatin1Char(' ')) + 1);
    text.remove(QLatin1Char('"'));
    for (const QString &word :
         text.split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts))
      words << word;
  }
  return words;
}

// The README's key table: each row's first cell split into its keys, with the row's text.
std::vector<std::pair<QStringList, QString>> ReadmeKeyRows(const QString &readme) {
  std::vector<std::pair<QStringList, QString>> rows;
  bool inTable = false;
  for (const QString &line : readme.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("| key | command |"))) {
      inTable = true;
      continue;
    }
    if (!inTable)
      continue;
    if (!line.startsWith(QLatin1Char('|')))
      break;
    const QStringList cells = line.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (cells.size() < 2)
      continue;
    rows.emplace_back(cells[0].trimmed().split(QRegularExpression(QStringLiteral(" *[,/] *")),
                                               Qt::SkipEmptyParts),
                      line);
  }
  return rows;
}

} // namespace

class DocumentedKeysTest : public QObject {
  Q_OBJECT

private slots:
  void everyKeyOfEachWindowIsInItsPlaceInTheManualPage() {
    MainWindow window;
    SampleWindow sample(window);
    PaletteWindow palette(&window);
    const QString page = Read("resources/pigmora.1");
    QVERIFY2(!page.isEmpty(), "the manual page could not be read");
    const std::vector<std::pair<const QWidget *, QString>> windows = {
        {&window, QStringLiteral("Main window")},
        {&sample, QStringLiteral("Sample window")},
        {&palette, QStringLiteral("Basic colour palette")}};
    for (const auto &[w, section] : windows) {
      const QStringList keys = KeysOf(*w);
      QVERIFY2(!keys.isEmpty(), qPrintable(section + QStringLiteral(" binds no keys")));
      const QStringList listed = ManPageKeys(page, section);
      for (const QString &key : keys)
        QVERIFY2(listed.contains(key),
                 qPrintable(QStringLiteral("the manual page's '%1' does not "
                                           "list %2")
                                .arg(section, key)));
    }
  }

  // The main window's keys each have a row of their own; the sample window's and the
  // palette's are told in the row of the key that opens them.
  void everyKeyIsInTheReadmeKeyTable() {
    MainWindow window;
    SampleWindow sample(window);
    PaletteWindow palette(&window);
    const auto rows = ReadmeKeyRows(Read("README.md"));
    QVERIFY2(!rows.empty(), "the README has no key table");
    const auto rowOf = [&rows](const QString &key) -> const QString * {
      for (const auto &[keys, text] : rows)
        if (keys.contains(key))
          return &text;
      return nullptr;
    };
    for (const QString &key : KeysOf(window))
      QVERIFY2(rowOf(key),
               qPrintable(QStringLiteral("the README's key table has no row for %1").arg(key)));
    const std::vector<std::pair<const QWidget *, QString>> opened = {
        {&sample, ShortcutOf(window, "sampleAction")},
        {&palette, ShortcutOf(window, "basicColoursAction")}};
    for (const auto &[w, opener] : opened) {
      const QString *row = rowOf(opener);
      QVERIFY2(
          row,
          qPrintable(QStringLiteral("the README's key table has no row for %1").arg(opener)));
      for (const QString &key : KeysOf(*w))
        QVERIFY2(
            row->contains(key),
            qPrintable(
                QStringLiteral("the README's row for %1 does not tell %2").arg(opener, key)));
    }
  }
};

QTEST_MAIN(DocumentedKeysTest)
#include "documented_keys_test.moc"
