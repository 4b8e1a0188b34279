// Types arbitrary text into the fields of a live main window, leaves each field the way a
// user does and checks what the window then shows. The input's first byte picks the model
// tab, whether the typing replaces the field's text, and how the field is left; the rest is
// the text, read as UTF-8 with invalid sequences replaced, typed one character a key.
//
// After leaving a field: a text the field parser accepts is written back limited to the
// row's range and brings up no box; any other text stays and brings up exactly one error
// box quoting it, as plain text. Throughout, the main window and the sample window keep the
// very rules the soak test checks after every action (tests/support/invariants.h). Any
// breach traps.
#include "colour/preview.h"
#include "parser/parse_integer.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/spin_arrows.h"
#include "ui/controls/tab_frame.h"
#include "ui/main_window.h"
#include "ui/sample_window.h"

#include "tests/support/invariants.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_driver.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

using testing_support::ControlsOf;

namespace {

QApplication *app = nullptr;
MainWindow *window = nullptr;
SampleWindow *sample = nullptr;

struct Box {
  QString text;
  Qt::TextFormat format;
};
QList<Box> boxes;          // error boxes answered since the field was left
QList<EditField *> leaves; // fields that reported being left since then
int dropped = 0;           // inputs given up because the window would not become active

// How long the window is given to become active again, after an error box, say.
constexpr int kActivationMs = 1000;

[[noreturn]] void Breach(const QString &what, const QString &typed) {
  std::fprintf(stderr, "field_fuzzer: %s (typed '%s')\n", qPrintable(what),
               typed.toUtf8().toHex(' ').constData());
  __builtin_trap();
}

// Qt's messages would bury the fuzzer's own; the driver's account of what it saw stays.
void Quiet(QtMsgType, const QMessageLogContext &context, const QString &message) {
  if (qstrcmp(context.category, testing_support::windowDriverLog().categoryName()) == 0)
    std::fprintf(stderr, "field_fuzzer: %s\n", qPrintable(message));
}

// The box runs its own loop; this timer answers it there, as a user clicks OK.
void AnswerBoxes() {
  auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
  if (!box || !box->isVisible())
    return;
  boxes << Box{box->text(), box->textFormat()};
  box->button(QMessageBox::Ok)->click();
}

// Offscreen a request to activate the window now and then goes unanswered. Keys and focus
// changes would then go nowhere, and what the field shows afterwards says nothing of the
// field: the input is given up, never reported as a finding.
[[nodiscard]] bool ActivateWindow() {
  if (testing_support::Activate(window, kActivationMs))
    return true;
  std::fprintf(stderr,
               "field_fuzzer: input given up, the window would not become active "
               "(%d so far)\n",
               ++dropped);
  return false;
}

void CheckWindow(const QString &typed) {
  const QString broken = testing_support::BrokenInvariant(*window, sample, false);
  if (!broken.isEmpty())
    Breach(broken, typed);
}

[[nodiscard]] bool TypeInto(EditField *field, const QString &text, bool replace) {
  if (!ActivateWindow())
    return false;
  field->setFocus(Qt::MouseFocusReason);
  if (replace)
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  else
    field->end(false);
  for (qsizetype i = 0; i < text.size(); ++i) {
    QString unit(text[i]);
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      unit += text[++i];
    const int key = unit.size() == 1 ? unit[0].toUpper().unicode() : int(Qt::Key_unknown);
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key(key ? key : int(Qt::Key_unknown)), unit,
                        Qt::NoModifier);
  }
  return true;
}

[[nodiscard]] bool Leave(EditField *field, int how) {
  if (!ActivateWindow())
    return false;
  switch (how) {
  case 0:
    QTest::keyClick(field, Qt::Key_Tab);
    break;
  case 1:
    QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
    break;
  default: { // a click into another field
    EditField *other = field == ControlsOf(*window).rowFields[0]
                           ? ControlsOf(*window).rowFields[1]
                           : ControlsOf(*window).rowFields[0];
    QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
    break;
  }
  }
  QCoreApplication::processEvents(); // the error box comes up once the focus has moved
  return true;
}

} // namespace

// Fontconfig keeps what it learns of each new script in caches that LeakSanitizer cannot
// follow; a field showing a script for the first time would otherwise count as a leak.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(Quiet);
  app = new QApplication(*argc, *argv);
  window = new MainWindow;
  sample = new SampleWindow(*window);
  window->setSampleWindow(sample);
  auto *answerer = new QTimer(window);
  answerer->setInterval(0);
  QObject::connect(answerer, &QTimer::timeout, answerer, AnswerBoxes);
  answerer->start();
  window->toggleStayOnTop(); // off the top: raising the window now and then only slows the run
                             // down
  for (EditField *field : {ControlsOf(*window).rowFields[0], ControlsOf(*window).rowFields[1],
                           ControlsOf(*window).rowFields[2], ControlsOf(*window).gammaField})
    QObject::connect(field, &EditField::left, field, [field] { leaves << field; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  const int tab = data[0] % pigmora::kModelCount;
  const bool replace = data[0] & 0x08;
  const int how = (data[0] >> 4) % 3;
  const QString typed =
      QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

  // Every input starts from the same window: its tab, gamma 1.8 and one colour.
  ControlsOf(*window).modelTabs->tabBar()->setCurrentIndex(tab);
  ControlsOf(*window).gammaField->setText(QStringLiteral("18"));
  window->setColour(200, 100, 50);

  const std::array<EditField *, 4> fields = {
      ControlsOf(*window).rowFields[0], ControlsOf(*window).rowFields[1],
      ControlsOf(*window).rowFields[2], ControlsOf(*window).gammaField};
  for (EditField *field : fields) {
    if (!TypeInto(field, typed, replace))
      return 0;
    CheckWindow(typed);
    const QString text = field->text();
    const int maximum = field == ControlsOf(*window).gammaField
                            ? ControlsOf(*window).gammaArrows->maximum()
                        : field == ControlsOf(*window).rowFields[0]
                            ? ControlsOf(*window).rowArrows[0]->maximum()
                            : 255;
    QCoreApplication::processEvents();
    boxes.clear();
    leaves.clear();
    if (!Leave(field, how))
      return 0;
    if (leaves != QList<EditField *>{field})
      Breach(QStringLiteral("%1 fields reported being left, the one left %2")
                 .arg(leaves.size())
                 .arg(leaves.contains(field) ? "among them" : "not"),
             typed);
    const auto value = pigmora::ParseInteger(text.toUtf8().toStdString());
    if (value) {
      if (!boxes.isEmpty())
        Breach(QStringLiteral("an error box for '%1'").arg(text), typed);
      if (field->text() != QString::number(std::clamp(*value, 0, maximum)))
        Breach(QStringLiteral("'%1' left as '%2'").arg(text, field->text()), typed);
    } else {
      const QString message = QStringLiteral("'%1' は整数ではありません.").arg(text);
      if (boxes.size() != 1 || boxes[0].text != message || boxes[0].format != Qt::PlainText)
        Breach(QStringLiteral("%1 error boxes for '%2'").arg(boxes.size()).arg(text), typed);
      if (field->text() != text)
        Breach(QStringLiteral("'%1' became '%2'").arg(text, field->text()), typed);
    }
    CheckWindow(typed);
  }
  return 0;
}
