// The key filters of the number and code boxes judge the characters typed; the editing shortcuts
// of a text box (select all, copy, cut, Home/End and Shift selection) are no characters and work in
// every filtered box, while a paste stays refused where the box refuses one.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>

#include "accounts/ui/AccountWidgets.h"
#include "accountsets/ui/WrapInfoForm.h"
#include "app/ui/AppWindows.h"
#include "widgets/ui/NumberBoxBehavior.h"
#include "assets/ui/KindBoxes.h"
#include "masterdata/ui/RestrictedEdit.h"
#include "support/ScriptedPrompter.h"

namespace {

// One row of the table below, and every test runs once per row. The held text must already be in
// the form the box displays, since SetUp sets it, enters the box and insists that it reads back
// unchanged.
struct BoxCase {
  const char* kind;
  std::function<QLineEdit*(QWidget* parent)> make;
  QString held;      // what the box shows once entered
  QString typed;     // typed over the whole text after Ctrl+A
  QString replaced;  // what the box then shows
  char refused;      // a character the box does not take
};

// Failures name the kind of box.
void PrintTo(const BoxCase& box, std::ostream* out) { *out << box.kind; }

// The behaviour is attached before the caller sets any text, so the held text goes into a box that
// is already filtered. The parent widget owns the box.
QLineEdit* NumberBox(QWidget* parent, const NumberBoxBehavior::Options& options) {
  auto* box = new QLineEdit(parent);
  NumberBoxBehavior::Attach(box, options);
  return box;
}

QLineEdit* Plain(QWidget* parent, void (*make)(QLineEdit*)) {
  auto* box = new QLineEdit(parent);
  make(box);
  return box;
}

// The rows store factories rather than widgets because this array is initialised before a
// QApplication exists, and a QWidget cannot be built without one. SetUp calls the factory.
const BoxCase kBoxes[] = {
    {"amount box", [](QWidget* p) { return NumberBox(p, {}); }, "1,234.50", "7.2", "7.2", 'x'},
    {"exchange-rate box",
     [](QWidget* p) {
       // With noMinus set, the minus sign is this row's refused character. The held "7.0000" shows
       // the pattern's four decimals, while a typed "7.2" is expected to stay as typed.
       return NumberBox(p, {.pattern = QStringLiteral("###,###,###,###,##0.0000"), .decimals = 4, .integerDigits = 11,
                            .noMinus = true, .amount = false, .formatWhileTyping = false});
     },
     "7.0000", "7.2", "7.2", '-'},
    {"voucher number box",
     [](QWidget* p) {
       return NumberBox(p, {.pattern = QStringLiteral("########"), .decimals = 0, .integerDigits = 8,
                            .noMinus = true, .amount = false, .formatWhileTyping = false});
     },
     "12", "5", "5", 'x'},
    {"residual-rate box", [](QWidget* p) { return Plain(p, ModKindBoxes::MakeRateBox); }, "5.0000", "4.5", "4.5",
     'x'},
    {"useful-life box", [](QWidget* p) { return Plain(p, ModKindBoxes::MakeYearsBox); }, "10", "8", "8", '.'},
    {"currency code box", [](QWidget* p) { return new RestrictedEdit(RestrictedEdit::Keys::AlphaNum, p); }, "USD",
     "EUR", "EUR", '-'},
    {"account code box", [](QWidget* p) { return new RestrictedEdit(RestrictedEdit::Keys::Digits, p); }, "5503",
     "6603", "6603", 'a'},
    {"party id box", [](QWidget* p) { return new RestrictedEdit(RestrictedEdit::Keys::NoSymbol, p); }, "C1", "D2",
     "D2", '-'},
    {"account name box", [](QWidget* p) { return new AccountTextEdit(p); }, "cash", "bank", "bank", '*'},
    {"set name box", [](QWidget* p) { return new WrapNameEdit(p); }, "Star", "Moon", "Moon", '/'},
};

class FilteredBoxShortcuts : public ::testing::TestWithParam<BoxCase> {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    box = GetParam().make(&window);
    other = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    box->setText(GetParam().held);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus only settles in an active window, so the test stops here rather than fail later on
    // keys.
    ASSERT_TRUE(AppWindows::WaitActive(&window));
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    ASSERT_TRUE(box->hasFocus());
    // Entering the box must not reformat its text, or the comparisons with the held text below
    // would mean nothing.
    ASSERT_EQ(box->text(), GetParam().held);
  }

  static QString Clipboard() { return QApplication::clipboard()->text(); }
  // Sends the key straight to the box under test.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(box, key, modifiers); }

  // Declared before the window, so it is destroyed after the window and the boxes in it.
  ScriptedPrompter prompter;
  QWidget window;
  QLineEdit* box = nullptr;
  QLineEdit* other = nullptr;
};

TEST_P(FilteredBoxShortcuts, SelectAllThenTypingReplacesTheText) {
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(box->selectedText(), GetParam().held);
  // The first character replaces the selection. In the amount box "1,234.50" becomes "7.2"; had
  // Ctrl+A been swallowed, the old digits would still be there.
  QTest::keyClicks(box, GetParam().typed);
  EXPECT_EQ(box->text(), GetParam().replaced);
}

TEST_P(FilteredBoxShortcuts, HomeEndAndShiftSelect) {
  // Home puts the cursor at 0 first, so that Shift+End spans the whole text.
  Key(Qt::Key_Home);
  Key(Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(box->selectedText(), GetParam().held);
  Key(Qt::Key_End);
  EXPECT_FALSE(box->hasSelectedText());
  EXPECT_EQ(box->cursorPosition(), box->text().size());
  // From the end, one step left selects the last character, the "0" of "1,234.50".
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(box->selectedText(), GetParam().held.right(1));
  Key(Qt::Key_Home);
  EXPECT_EQ(box->cursorPosition(), 0);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(box->selectedText(), GetParam().held.left(1));
  EXPECT_EQ(box->text(), GetParam().held);
}

TEST_P(FilteredBoxShortcuts, CopyAndCutTakeTheSelection) {
  // A known text on the clipboard keeps a copy that did nothing from passing on what an earlier
  // test left there.
  QApplication::clipboard()->setText(QStringLiteral("before"));
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), GetParam().held);
  EXPECT_EQ(box->text(), GetParam().held);

  // End also drops the selection left by Ctrl+A, so the cut takes one character: "USD" leaves "US"
  // in the box and "D" on the clipboard.
  Key(Qt::Key_End);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), GetParam().held.right(1));
  EXPECT_EQ(box->text(), GetParam().held.chopped(1));
}

// Ctrl+Z takes back what was typed and each of the platform's redo keys brings it again.
TEST_P(FilteredBoxShortcuts, UndoAndRedoTakeBackAndBringAgainWhatWasTyped) {
  Key(Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, GetParam().typed);
  ASSERT_EQ(box->text(), GetParam().replaced);
  const QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
  // With no bindings the loop would check nothing and the test would still pass.
  ASSERT_FALSE(redoKeys.isEmpty());
  for (const QKeySequence& redo : redoKeys) {
    // A single undo must restore the held text, however many characters were typed over it. The
    // redo then returns the box to the state in which the next key's round starts.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), GetParam().held);
    QTest::keySequence(box, redo);
    EXPECT_EQ(box->text(), GetParam().replaced) << redo.toString().toStdString();
  }
}

TEST_P(FilteredBoxShortcuts, RefusedCharactersAndPastesStayRefused) {
  const QString before = box->text();
  QTest::keyClick(box, GetParam().refused);
  EXPECT_EQ(box->text(), before);
  QApplication::clipboard()->setText(QStringLiteral("99"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), before);
  // With everything selected, a paste let through would replace the text with "99". A refused
  // paste leaves the selection alone, so Shift+Insert meets the same condition.
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), before);
  Key(Qt::Key_Insert, Qt::ShiftModifier);  // the other paste key
  EXPECT_EQ(box->text(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FilteredBoxShortcuts, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                           QString name = QString::fromLatin1(info.param.kind);
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "exchange-rate box" becomes "exchangeratebox". Kinds must
                           // still differ once spaces and hyphens are gone, as duplicate names are
                           // rejected.
                           name.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
                           return name.toStdString();
                         });

}  // namespace
