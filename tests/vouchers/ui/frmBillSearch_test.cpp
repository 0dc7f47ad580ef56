// The voucher query dialog: its default dates, the two date checks, the key filters of its boxes,
// Enter as Tab and F12, and the advanced panel that keeps what was typed on it.

#include "BillQueryFixture.h"

namespace {

class BillSearch : public BillQueryFixture {};

TEST_F(BillSearch, OpensOnTheCurrentPeriodAndRefusesDatesBeforeTheStartOrReversed) {
  frmBillSearch* search = SearchFromMenu();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(Child<QLabel>(search, "lblTip")->text(), QStringLiteral("查询修改"));
  auto* from = Child<QDateEdit>(search, "DTPickerDateFrom");
  auto* to = Child<QDateEdit>(search, "DTPickerDateTo");
  // The defaults span the whole current period, January 2009.
  EXPECT_EQ(from->date(), QDate(2009, 1, 1));
  EXPECT_EQ(to->date(), QDate(2009, 1, 31));
  EXPECT_EQ(Child<QComboBox>(search, "cbBillType")->currentIndex(), -1) << "nothing chosen: every type";

  // Each refused pair misses by one day: the first starts the day before the books open, the
  // second ends the day before it starts. Equal dates are a valid range of one day.
  const struct {
    QDate from, to;
    const char* message;  // "" when the query runs
  } cases[] = {
      {QDate(2008, 12, 31), QDate(2009, 1, 31),
       "您输入的开始日期小于本账套的启用日期，请确认后重新输入。账套启用日期：2009-01-01"},
      {QDate(2009, 1, 20), QDate(2009, 1, 19), "您输入的开始日期大于结束日期，请确认后重新输入。"},
      {QDate(2009, 1, 1), QDate(2009, 1, 1), ""},
  };
  // The refused pairs come first, since each must leave no list open; the last pair opens the
  // single list counted after the loop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    prompter.Clear();
    from->setDate(c.from);
    to->setDate(c.to);
    const bool ran = search->Query();
    EXPECT_EQ(ran, *c.message == '\0');
    if (!ran) {
      // Stops here when there is no message, so that the reads of the first one below are valid.
      ASSERT_EQ(prompter.Messages().size(), 1u);
      EXPECT_EQ(prompter.Messages()[0].text.toStdString(), c.message);
      EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
      EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
      EXPECT_EQ(LoadedLists(), 0);
    }
  }
  EXPECT_EQ(LoadedLists(), 1);
}

TEST_F(BillSearch, EachBoxTakesOnlyWhatItsConditionCanHold) {
  frmBillSearch* search = SearchFromMenu();
  ASSERT_NE(search, nullptr);
  // The panel is opened first, because a box on a hidden panel cannot take the focus that typing
  // needs.
  Click(search, "btnHightSelect");
  // The unwanted keys stand between good ones, so a box must drop the key and still take the next:
  // 10a.2 loses the letter and the point and leaves 102.
  const struct {
    const char* box;
    const char* typed;
    const char* kept;
  } cases[] = {
      {"txtAccountCode", "10a.2", "102"}, {"txtNo", "1-2x", "12"},        {"txtDepartmentID", "AB-12", "AB12"},
      {"txtClerkID", "c_1", "c1"},        {"txtEnter", "o'k", "ok"},      {"txtPost", "'李", "李"},
      {"txtAccName", "银'行", "银行"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    auto* box = Child<QLineEdit>(search, c.box);
    box->setFocus();
    // Typed by keys, because setText would go past the key filters.
    Type(QString::fromUtf8(c.typed));
    EXPECT_EQ(box->text().toStdString(), c.kept);
  }
  // Leading and trailing blanks are not handed over.
  Child<QLineEdit>(search, "txtAccName")->setText(QStringLiteral("  银行 "));
  EXPECT_EQ(search->Filter().accName, QStringLiteral("银行"));
}

TEST_F(BillSearch, EnterMovesOnF12ClosesAndTheAdvancedPanelKeepsItsConditionsWhenHidden) {
  frmBillSearch* search = SearchFromMenu();
  ASSERT_NE(search, nullptr);
  QPointer<frmBillSearch> guard(search);
  // The dialog starts on the voucher type, and Enter must move to the next box, the start date.
  EXPECT_EQ(FocusedWidget(), Child<QComboBox>(search, "cbBillType"));
  Key(Qt::Key_Return);
  EXPECT_EQ(FocusedWidget(), Child<QDateEdit>(search, "DTPickerDateFrom"));
  EXPECT_EQ(LoadedLists(), 0) << "Enter does not query";

  auto* panel = Child<QGroupBox>(search, "PanSelect");
  EXPECT_FALSE(panel->isVisible());
  Click(search, "btnHightSelect");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(search->IsAdvanced());
  // The button that opens the panel is hidden while the panel is open.
  EXPECT_FALSE(Child<QPushButton>(search, "btnHightSelect")->isVisible());
  Child<QLineEdit>(search, "txtNo")->setText(QStringLiteral("2"));
  Click(search, "btnBack");
  EXPECT_FALSE(panel->isVisible());
  // Going back just hides the panel. Its boxes keep their text, and the filter still reads the
  // number 2 from them.
  EXPECT_EQ(search->Filter().no, QStringLiteral("2"));

  Key(Qt::Key_F12);
  // Carries out a pending deletion now, so the closed dialog is either gone or no longer
  // registered.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull() || !ModWindows::IsRegistered(guard));
  EXPECT_EQ(LoadedLists(), 0);
}

}  // namespace
