// 累加器 as its user drives it: keys and buttons reaching the machine; the simple-entry window's
// ".." opening it without blocking and 确定(&N) writing the amount and the count back (asked
// first, refused past eleven integer digits, never lost when the opener has gone); and 累加器 of
// the worksheet's input tools opening it modally and writing into the worksheet.

#include <QMenu>

#include "CalculatorFixture.h"
#include "entry/SmartVoucherSheet.h"
#include "entry/ui/BillInputFixture.h"
#include "entry/ui/SimpleEntryWindowFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace CalculatorDriver;
namespace Col = SmartVoucherSheet::Col;

// --- the window on its own ------------------------------------------------------------------------

class CalculatorWindow : public ::testing::Test {
 protected:
  // With WA_DeleteOnClose, closing the window also schedules its deletion, and the QPointer then
  // reads null. The tests use that to tell a closed calculator from one that stayed.
  void SetUp() override {
    calculator = new frmCalculator;
    calculator->setAttribute(Qt::WA_DeleteOnClose);
    calculator->show();
    QApplication::processEvents();
  }
  // A test may have closed the window already. The QPointer is null by then, and deleting null
  // does nothing.
  void TearDown() override { delete calculator.data(); }

  ScriptedPrompter prompter;
  QPointer<frmCalculator> calculator;
};

// One typed sequence and what the window shows after it. The tape's entries are joined by '|', and
// an empty count or tape means nothing has been entered into the sum yet.
struct KeyCase {
  const char* keys;
  const char* display;
  const char* count;
  const char* tape;
};

// All cases share one window. In "07+3=B" the sum 10 loses its last digit and shows 1, while the
// count and the tape keep both entries. In "5+3==" the second = adds the 3 again, giving 11 from
// three entries.
TEST_F(CalculatorWindow, KeysReachTheMachine) {
  const KeyCase cases[] = {
      {"5+3=", "8", "2", "5|3"},
      {"5+3E", "8", "2", "5|3"},   // Enter presses the hidden button: =
      {"5+3S", "8", "2", "5|3"},   // and so does Space
      {"5-3", "53", "", ""},       // a typed minus does nothing
      {"0.1+0.2=", "0.3", "2", "0.1|0.2"},
      {"07+3=B", "1", "2", "7|3"},  // Backspace edits the shown sum
      {"5+3+2D", "", "", ""},       // Delete is CE
      {"5+3==", "11", "3", "5|3|3"},
      {"12*/x", "12", "", ""},      // other characters are ignored
  };
  for (const KeyCase& c : cases) {
    // Delete clears the display, the count and the tape, so each case starts empty whatever the
    // one before left behind.
    Keys(calculator, "D");
    Keys(calculator, c.keys);
    EXPECT_EQ(ResultText(calculator), QString::fromLatin1(c.display)) << c.keys;
    EXPECT_EQ(CountText(calculator), QString::fromLatin1(c.count)) << c.keys;
    EXPECT_EQ(TapeText(calculator), QString::fromLatin1(c.tape)) << c.keys;
    // The focus has to be on the hidden button after every sequence, because Enter and Space work
    // as = only by pressing it.
    EXPECT_EQ(calculator->focusWidget()->objectName(), QStringLiteral("btnHide")) << c.keys;
  }
  EXPECT_TRUE(prompter.Messages().empty());
}

// The clicks spell 7.5 + 2 - 10 =, which makes -0.5 from three entries. Unlike the typed minus,
// the button does subtract, and the tape lists the 10 without its sign.
TEST_F(CalculatorWindow, TheKeypadButtons) {
  EXPECT_EQ(calculator->windowTitle(), QStringLiteral("累加器"));
  for (const char* button : {"btn7", "btnDot", "btn5", "btnAdd", "btn2", "btnMinus", "btn1", "btn0", "btnAmount"}) {
    Click(calculator, button);
  }
  EXPECT_EQ(ResultText(calculator), QStringLiteral("-0.5"));
  EXPECT_EQ(CountText(calculator), QStringLiteral("3"));
  EXPECT_EQ(TapeText(calculator), QStringLiteral("7.5|2|10"));
  EXPECT_EQ(calculator->focusWidget()->objectName(), QStringLiteral("btnHide"));

  // C keeps the sum, the count and the tape; CE takes them all.
  Click(calculator, "btnAdd");
  Click(calculator, "btn4");
  Click(calculator, "btnClear");
  // Display, count and tape are joined by '/', so the leading slash means an empty display: C
  // dropped the 4 being typed and left the rest.
  EXPECT_EQ(ResultText(calculator) + u'/' + CountText(calculator) + u'/' + TapeText(calculator), QStringLiteral("/3/7.5|2|10"));
  Click(calculator, "btnClearAll");
  EXPECT_EQ(ResultText(calculator) + u'/' + CountText(calculator) + u'/' + TapeText(calculator), QStringLiteral("//"));
}

TEST_F(CalculatorWindow, AFigureTooLargeToHoldIsRefusedWithAMessage) {
  // Nine additions make 8,999,999,999,991, which is still held. The tenth would make
  // 9,999,999,999,990 and is refused.
  for (int k = 0; k < 9; ++k) Keys(calculator, "999999999999+");
  ASSERT_TRUE(prompter.Messages().empty());
  Keys(calculator, "999999999999+");
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("溢出"));
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("Quorvane"));
  // The refused figure stays in the display and is not counted, so the sum still stands at nine
  // entries.
  EXPECT_EQ(ResultText(calculator), QStringLiteral("999999999999"));
  EXPECT_EQ(CountText(calculator), QStringLiteral("9"));

  // The minus button reports it as an internal error.
  prompter.Clear();
  Click(calculator, "btnClear");
  Click(calculator, "btnAdd");
  // The sum still holds the nine figures. Pressing minus first carries out the addition that is
  // waiting, and that addition is what overflows again.
  Keys(calculator, "999999999999");
  Click(calculator, "btnMinus");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
}

TEST_F(CalculatorWindow, EscClearsTheEntryAndClosesWithoutHandingBack) {
  Keys(calculator, "5+3X");
  // Closing hides the window at once but deletes it later, so either state is accepted here.
  EXPECT_TRUE(calculator.isNull() || !calculator->isVisible());
  // Processing events from a test does not reliably run deferred deletions. They are sent
  // explicitly, and only then must the pointer be null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(calculator.isNull());
  EXPECT_TRUE(prompter.Messages().empty());
}

// --- opened from simple entry ---------------------------------------------------------------------

class CalculatorFromSimpleEntry : public SimpleEntryWindowFixture {
 protected:
  // Returns the calculator that is loaded after the click. Calling it twice therefore shows
  // whether the second click made another one.
  frmCalculator* OpenOver(frmBillSimple* window) {
    Child<QPushButton>(window, "btnCal")->click();
    QApplication::processEvents();
    return Loaded();
  }
  // The boxes the calculator writes back to: the amount, then the attachment count.
  static QString Boxes(frmBillSimple* window) {
    return Box(window, "txtAmount") + u'|' + Box(window, "txtAttachment");
  }
  // 确定(&N) answered with OK.
  void Confirm(frmCalculator* calculator) {
    // The answer has to be queued before the click, because the question is asked while the click
    // is still being handled.
    prompter.Answer(Msg::OK);
    Click(calculator, "btnOk");
    // Carries out the deletion if the calculator closed, so that callers can read a null pointer
    // as accepted and a live one as refused.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(CalculatorFromSimpleEntry, TheSumWithThePendingEntryAndItsCountAreWrittenBack) {
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  // Choosing the template comes before the calculator is opened, and the next check requires the
  // calculator's button to be enabled by then.
  ClickNode(window, QStringLiteral("提现"));
  ASSERT_TRUE(Child<QPushButton>(window, "btnCal")->isEnabled());
  QPointer<frmCalculator> calculator = OpenOver(window);
  ASSERT_FALSE(calculator.isNull());
  EXPECT_TRUE(calculator->isVisible());
  // The simple-entry window stays usable.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // A second click brings the same calculator forward.
  EXPECT_EQ(OpenOver(window), calculator.data());
  EXPECT_EQ(LoadedCount(), 1);

  Keys(calculator, "5+3");
  // Taken before the question is cancelled, to show afterwards that Cancel wrote to neither box.
  const QString before = Boxes(window);
  prompter.Answer(Msg::Cancel);
  Click(calculator, "btnOk");
  ASSERT_EQ(prompter.Messages().size(), 1u);
  const ScriptedPrompter::Shown& question = prompter.Messages()[0];
  EXPECT_EQ(question.text, QStringLiteral("是否确认计算结果"));
  EXPECT_EQ(question.caption, QStringLiteral("提示信息"));
  EXPECT_EQ(question.buttons, Msg::OKCancel);
  EXPECT_EQ(question.icon, Msg::Information);
  ASSERT_FALSE(calculator.isNull());
  EXPECT_TRUE(calculator->isVisible());
  EXPECT_EQ(calculator->focusWidget()->objectName(), QStringLiteral("btnHide"));
  EXPECT_EQ(Boxes(window), before);

  // 5 + 3 without =: the 3 is in the sum and counted.
  Confirm(calculator);
  EXPECT_TRUE(calculator.isNull());
  EXPECT_EQ(Boxes(window), QStringLiteral("8.00|2"));
  // The amount must reach the form's own first line as well as the text box.
  EXPECT_EQ(window->Form().lines[0].debit, QStringLiteral("8.00"));
}

TEST_F(CalculatorFromSimpleEntry, NothingTypedReturnsZeroAndNoEntries) {
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  ClickNode(window, QStringLiteral("提现"));
  // A count of 3 is put in first, so that the 0 at the end proves the box was overwritten and not
  // merely left alone.
  Child<QLineEdit>(window, "txtAttachment")->setText(QStringLiteral("3"));
  QPointer<frmCalculator> calculator = OpenOver(window);
  ASSERT_FALSE(calculator.isNull());
  Confirm(calculator);
  EXPECT_TRUE(calculator.isNull());
  EXPECT_EQ(Boxes(window), QStringLiteral("0.00|0"));
}

TEST_F(CalculatorFromSimpleEntry, MoreThanElevenIntegerDigitsAreRefusedAndTheCalculatorStays) {
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  ClickNode(window, QStringLiteral("提现"));
  QPointer<frmCalculator> calculator = OpenOver(window);
  ASSERT_FALSE(calculator.isNull());
  const QString before = Boxes(window);

  // Each of these comes to twelve integer digits. A typed minus is ignored, so the second enters
  // the first figure again behind a leading zero. The third passes the limit only through its sum:
  // 99999999999.99 + 0.01 = 100000000000.00, with the 0.01 still pending when 确定 is pressed.
  for (const char* keys : {"100000000000", "0-100000000000", "99999999999.99+0.01"}) {
    // Emptied each round, so that exactly two messages are expected: the question, then the
    // refusal.
    prompter.Clear();
    Keys(calculator, "D");
    Keys(calculator, keys);
    Confirm(calculator);
    ASSERT_EQ(prompter.Messages().size(), 2u) << keys;
    const ScriptedPrompter::Shown& refusal = prompter.Messages()[1];
    EXPECT_EQ(refusal.text, QStringLiteral("不能返回整数部分超过11位以上的数据")) << keys;
    EXPECT_EQ(refusal.caption, QStringLiteral("提示信信息")) << keys;
    EXPECT_EQ(refusal.style, Msg::OKOnly) << keys;
    ASSERT_FALSE(calculator.isNull()) << keys;
    EXPECT_TRUE(calculator->isVisible()) << keys;
    EXPECT_EQ(Boxes(window), before) << keys;
  }
  // The state survives the refusal: taking the cent off makes it fit.
  Click(calculator, "btnMinus");
  // 99999999999.99 + 0.01 - 0.01 is back at eleven integer digits, and the three figures give the
  // count of 3.
  Keys(calculator, "0.01");
  Confirm(calculator);
  EXPECT_TRUE(calculator.isNull());
  EXPECT_EQ(Boxes(window), QStringLiteral("99,999,999,999.99|3"));
}

// Within the calculator's limit but one character too long for the amount box: the box refuses it
// and the sum, the count and the tape stay to be mended.
TEST_F(CalculatorFromSimpleEntry, AResultTheAmountBoxRefusesKeepsTheCalculatorWithItsState) {
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  ClickNode(window, QStringLiteral("提现"));
  QPointer<frmCalculator> calculator = OpenOver(window);
  ASSERT_FALSE(calculator.isNull());
  const QString before = Boxes(window);

  Keys(calculator, "0");
  // The button is needed to make the sum negative, since a typed minus does nothing. The leading 0
  // counts as an entry, hence the count of 2 and the 0 on the tape.
  Click(calculator, "btnMinus");
  Keys(calculator, "99999999999.99=");
  prompter.Clear();
  Confirm(calculator);
  // The calculator's own limit lets eleven integer digits through, so the second message here is
  // the ten-digit one and not the calculator's.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("是否确认计算结果"),
                                           QStringLiteral("不能返回整数部分超过10位以上的数据")}));
  ASSERT_FALSE(calculator.isNull());
  EXPECT_TRUE(calculator->isVisible());
  EXPECT_EQ(ResultText(calculator) + u'/' + CountText(calculator) + u'/' + TapeText(calculator),
            QStringLiteral("-99999999999.99/2/0|99999999999.99"));
  EXPECT_EQ(calculator->focusWidget()->objectName(), QStringLiteral("btnHide"));
  EXPECT_EQ(Boxes(window), before);

  // The kept sum is worked on further: -99999999999.99 + 90000000000 = -9999999999.99. With ten
  // integer digits it fits the box even with its sign, and it is the third entry.
  Click(calculator, "btnAdd");
  Keys(calculator, "90000000000");
  Confirm(calculator);
  EXPECT_TRUE(calculator.isNull());
  EXPECT_EQ(Boxes(window), QStringLiteral("-9,999,999,999.99|3"));
}

TEST_F(CalculatorFromSimpleEntry, WithItsOpenerGoneTheResultIsKeptNotLost) {
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  QPointer<frmCalculator> calculator = OpenOver(window);
  ASSERT_FALSE(calculator.isNull());
  Keys(calculator, "5+3=");
  ASSERT_TRUE(ModWindows::Unload(window));
  // The opener's deletion is carried out here, so the calculator must outlive the window itself
  // and not just its closing.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(calculator.isNull());

  prompter.Clear();
  Confirm(calculator);
  ASSERT_FALSE(calculator.isNull());
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("是否确认计算结果"),
                                           QStringLiteral("打开累加器的窗口已经关闭，计算结果无处返回。")}));
  EXPECT_EQ(ResultText(calculator), QStringLiteral("8"));
  // Esc is the way out that hands nothing back, so the calculator can still be closed without an
  // opener.
  Keys(calculator, "X");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(calculator.isNull());
}

// --- opened from the worksheet's input tools --------------------------------------------------------

class CalculatorFromWorksheet : public BillInputFixture {};

TEST_F(CalculatorFromWorksheet, ItOpensModallyAndWritesTheActiveAmountAndTheAttachments) {
  frmBillInput* window = OpenInput();
  ASSERT_NE(window, nullptr);
  ClickNode(window, QStringLiteral("销售商品收款"));
  ChooseAccount(window, 3, QStringLiteral("销项税额"));
  // Row 3 gets an amount of its own, to show later that the result goes to row 2 alone.
  TypeAmount(window, 3, QStringLiteral("170"));
  prompter.Clear();

  SpreadGrid* grid = Grid(window);
  // Emitting the grid's signal stands in for a click on row 2's tools button, which brings up the
  // input menu.
  Q_EMIT grid->buttonClicked(2, Col::kTools);
  QMenu* tools = main->PopupMenu(QStringLiteral("MnuInput"));
  ASSERT_NE(tools, nullptr);
  QAction* sum = main->MenuAction(QStringLiteral("MnuSum"));
  ASSERT_TRUE(sum && sum->isEnabled());
  sum->trigger();
  // Triggering an action from code does not close its menu, so the popup is hidden by hand before
  // the calculator is looked for.
  tools->hide();
  QApplication::processEvents();

  QPointer<frmCalculator> calculator = Loaded();
  ASSERT_FALSE(calculator.isNull());
  EXPECT_TRUE(calculator->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), calculator.data());

  // 0.1 + 0.2 still being typed: exactly 0.30, two entries.
  Keys(calculator, "0.1+0.2");
  prompter.Answer(Msg::OK);
  Click(calculator, "btnOk");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(calculator.isNull());
  EXPECT_EQ(Cell(window, 2, Col::kAmount), QStringLiteral("0.30"));
  EXPECT_EQ(Cell(window, 3, Col::kAmount), QStringLiteral("170.00"));
  // The entry count goes to row 1 although the amount went to row 2.
  EXPECT_EQ(Cell(window, 1, Col::kEntries), QStringLiteral("2"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("是否确认计算结果")});
}

TEST_F(CalculatorFromWorksheet, OnTheBalancingRowTheResultIsRefusedAndTheCalculatorStays) {
  frmBillInput* window = OpenInput();
  ASSERT_NE(window, nullptr);
  ClickNode(window, QStringLiteral("销售商品收款"));
  ChooseAccount(window, 3, QStringLiteral("销项税额"));
  SpreadGrid* grid = Grid(window);
  Q_EMIT grid->buttonClicked(2, Col::kTools);
  QMenu* tools = main->PopupMenu(QStringLiteral("MnuInput"));
  ASSERT_NE(tools, nullptr);
  main->MenuAction(QStringLiteral("MnuSum"))->trigger();
  tools->hide();
  QApplication::processEvents();
  QPointer<frmCalculator> calculator = Loaded();
  ASSERT_FALSE(calculator.isNull());

  Keys(calculator, "12+30");
  // The calculator was opened from row 2, but the row that is current when 确定 is pressed decides
  // where the result goes. The test moves it from code while the modal window is open.
  grid->SetCurrentCell(1, Col::kAmount);  // the balancing row: its amount is computed
  const QString balancing = Cell(window, 1, Col::kAmount);
  prompter.Clear();
  prompter.Answer(Msg::OK);
  Click(calculator, "btnOk");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("是否确认计算结果"), QStringLiteral("请先选择要填写金额的行。")}));
  ASSERT_FALSE(calculator.isNull());
  EXPECT_TRUE(calculator->isVisible());
  // The refusal leaves the entry as it was typed: 30 is still pending, and only the 12 is counted
  // and on the tape.
  EXPECT_EQ(ResultText(calculator) + u'/' + CountText(calculator) + u'/' + TapeText(calculator),
            QStringLiteral("30/1/12"));
  EXPECT_EQ(Cell(window, 1, Col::kAmount), balancing);

  // On an ordinary row the same state is accepted: 12 + 30 = 42 goes to row 3, and now both
  // entries are counted.
  grid->SetCurrentCell(3, Col::kAmount);
  prompter.Answer(Msg::OK);
  Click(calculator, "btnOk");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(calculator.isNull());
  EXPECT_EQ(Cell(window, 3, Col::kAmount), QStringLiteral("42.00"));
  EXPECT_EQ(Cell(window, 1, Col::kEntries), QStringLiteral("2"));
}

}  // namespace
