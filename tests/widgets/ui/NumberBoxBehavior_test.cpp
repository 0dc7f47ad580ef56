/*
 * Runs the number box behaviour on a real QLineEdit in an active window, with keys and focus
 * changes as a user makes them. Key presses are judged before they change the text, accepted text
 * is regrouped, and leaving the box either writes the two-decimal pattern or says why not and
 * keeps the focus. The prompter collects the messages, so the tests can compare what was said as
 * well as what the box holds. A second line edit exists to take the focus away.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/ui/AppWindows.h"
#include "widgets/ui/NumberBoxBehavior.h"
#include "support/ScriptedPrompter.h"

namespace {

class AmountBox : public ::testing::Test {
 protected:
  // The window must be active before the box takes the focus, since Qt gives focus events only
  // within the active window. The layout and both edits are children of the window and are deleted
  // with it.
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    box = new QLineEdit(&window);
    other = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    NumberBoxBehavior::Attach(box);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(AppWindows::WaitActive(&window));
    box->setFocus();
  }
  ScriptedPrompter prompter;
  QWidget window;
  QLineEdit* box = nullptr;
  QLineEdit* other = nullptr;
};

TEST_F(AmountBox, GroupsThousandsWhileTheUserTypes) {
  QTest::keyClicks(box, QStringLiteral("1234"));
  EXPECT_EQ(box->text(), QStringLiteral("1,234"));
  QTest::keyClicks(box, QStringLiteral(".56"));
  EXPECT_EQ(box->text(), QStringLiteral("1,234.56"));
  EXPECT_EQ(box->cursorPosition(), box->text().size());
  EXPECT_TRUE(prompter.Texts().isEmpty());
  // A third decimal is not rounded into the figure: refused, and said.
  QTest::keyClick(box, Qt::Key_7);
  EXPECT_EQ(box->text(), QStringLiteral("1,234.56"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("输入的数字最多只能有2位小数。")});
  // Over a selected decimal a digit is no third one.
  box->setSelection(box->text().size() - 1, 1);
  QTest::keyClick(box, Qt::Key_8);
  EXPECT_EQ(box->text(), QStringLiteral("1,234.58"));
}

// A key is judged by the text it would produce, so the same minus is refused behind "12" and
// accepted in front of it. A refused key does not stop the typing: the 2 after the "a" still goes
// in.
TEST_F(AmountBox, RefusesWhatIsNoPartOfAnAmountWithAWord) {
  QTest::keyClicks(box, QStringLiteral("1a2-"));
  EXPECT_EQ(box->text(), QStringLiteral("12"));
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("“1a”不是数字，键入的“a”没有采用。"),
                                           QStringLiteral("“12-”不是数字，键入的“-”没有采用。")}));
  box->setCursorPosition(0);
  QTest::keyClick(box, Qt::Key_Minus);
  EXPECT_EQ(box->text(), QStringLiteral("-12"));
}

// A twelfth digit would make 123,456,789,012, which is past the limit of 99,999,999,999.99, so it
// is dropped.
TEST_F(AmountBox, KeepsElevenIntegerDigits) {
  QTest::keyClicks(box, QStringLiteral("123456789012"));
  EXPECT_EQ(box->text(), QStringLiteral("12,345,678,901"));
}

TEST_F(AmountBox, LeavingWritesThePatternAndZeroShowsBlankOnReturn) {
  QTest::keyClicks(box, QStringLiteral("5"));
  other->setFocus();
  EXPECT_EQ(box->text(), QStringLiteral("5.00"));
  // Set by the program, so no key is judged. One visit to the box turns 0 into "0.00", and the
  // next one shows it as blank.
  box->setText(QStringLiteral("0"));
  box->setFocus();
  other->setFocus();
  EXPECT_EQ(box->text(), QStringLiteral("0.00"));
  box->setFocus();
  EXPECT_EQ(box->text(), QString());
}

TEST_F(AmountBox, AnInvalidTextKeepsTheFocus) {
  // Setting the text directly gets past the key check, so that only the check on leaving can catch
  // it.
  box->setText(QStringLiteral("12a"));
  other->setFocus();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请输入数字!")});
  // Lets pending events run first, so that a focus change still waiting in the queue is settled
  // before the check.
  QApplication::processEvents();
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(box->text(), QStringLiteral("12a"));
}

// Keys as a user types them, a full-width one carried by its key press as an input method's would be.
void TypeKeys(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    // A full-width character has no key code of its own here, so only the text of the event tells
    // what was typed.
    const int key = c.unicode() < 0x80 ? QKeySequence(QString(c))[0].key() : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
  }
}

// Every key is kept or refused with the word a figure cell says; whatever was refused, the next
// figure typed over the box goes in and leaves it.
TEST_F(AmountBox, EachKeyIsKeptOrRefusedWithAWordAndTheNextFigureGoesIn) {
  // "7,2" may still grow into "7,200", so its keys pass; only leaving finds the group unfinished,
  // and the text stays without ".00". In "1,,2" the second comma is refused at once, and the "1,2"
  // left over cannot be left either.
  const struct {
    const char* typed;
    const char* left;       // the box's text once Tab has tried to leave it
    const char* firstSaid;  // "" when nothing is said
  } cases[] = {
      {"1o00", "100.00", "“1o”不是数字，键入的“o”没有采用。"},
      {"12 34", "1,234.00", "“12 ”不是数字，键入的空格没有采用。"},
      {"1 000", "1,000.00", "“1 ”不是数字，键入的空格没有采用。"},
      {"１２３", "123.00", ""},
      {"１，２３４．５", "1,234.50", ""},
      {"7,2", "7,2", "“7,2”中的逗号只能用作千位分隔符（如1,234.50），没有采用。"},
      {"1,,2", "1,2", "“1,,”中的逗号只能用作千位分隔符（如1,234.50），没有采用。"},
      {"1234567890123", "12,345,678,901.00", "输入的数字超出范围，最大为99,999,999,999.99。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    box->clear();
    box->setFocus();
    QApplication::processEvents();
    // Cleared after the box has the focus, so that only messages from this case's typing and Tab
    // are counted.
    prompter.Clear();
    TypeKeys(box, QString::fromUtf8(c.typed));
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(box->text(), QString::fromUtf8(c.left));
    // value(0) gives an empty string when nothing was said, which matches the "" in the table.
    EXPECT_EQ(prompter.Texts().value(0), QString::fromUtf8(c.firstSaid));

    box->setFocus();
    QApplication::processEvents();
    // The box may hold a formatted figure or a refused text; selecting it all lets the first key
    // replace it.
    box->selectAll();
    TypeKeys(box, QStringLiteral("7500.5"));
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(box->text(), QStringLiteral("7,500.50"));
    EXPECT_TRUE(other->hasFocus());
  }
}

}  // namespace
