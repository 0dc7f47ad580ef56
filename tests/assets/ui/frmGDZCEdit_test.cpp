// The asset card window on the main road: a new card typed and stored, a stored card changed,
// and the refusals that keep the window open with what was typed.

#include <QClipboard>

#include "AssetCardFixture.h"
#include "accountsets/AccountWrap.h"
#include "assets/Depreciation.h"
#include "data/DbConnection.h"
#include "data/OtherProgram.h"
#include "periodend/MonthClose.h"
#include "support/PauseAtStep.h"
#include "support/UnreadRows.h"

namespace {

class AssetCardWindow : public AssetCardFixture {};

TEST_F(AssetCardWindow, ANewCardTypedAndStoredBecomesItsEditWindow) {
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(ModWindows::IsChild(card));
  EXPECT_EQ(card->windowTitle(), "固定资产增加");
  EXPECT_FALSE(Child<QTabWidget>(card, "SSTabGDZC")->isTabVisible(2)) << "no opening figures in a started set";
  EXPECT_EQ(Child<QDateEdit>(card, "DTPickerGDZCInDate")->date(), QDate(2009, 1, 31));
  EXPECT_TRUE(Child<QPushButton>(card, "cmdCreateBill")->isHidden());
  EXPECT_TRUE(Child<QPushButton>(card, "cmdShowBill")->isHidden());

  FillNewCard(card, QStringLiteral("0009x"), QStringLiteral("1000"));
  EXPECT_EQ(BoxOf(card, "txtGDZCId")->text(), "0009") << "digits only";
  // 机器设备: 5 % over ten years.
  EXPECT_EQ(BoxOf(card, "txtYJJCZL")->text(), "5.0000");
  EXPECT_EQ(BoxOf(card, "txtUseMonth")->text(), "120");
  EXPECT_EQ(BoxOf(card, "txtRZYZ")->text(), "1000.00");
  EXPECT_EQ(BoxOf(card, "txtMonthZJL")->text(), "0.7917");
  EXPECT_EQ(BoxOf(card, "txtMonthZJE")->text(), "7.92");
  EXPECT_EQ(BoxOf(card, "txtYJJCZ")->text(), "50.00");
  EXPECT_EQ(BoxOf(card, "txtJZ")->text(), "1000.00");
  EXPECT_TRUE(BoxOf(card, "txtAccCode")->text().startsWith(QStringLiteral("550101 - "))) << "the code gets its name";
  EXPECT_TRUE(card->IsChanged());

  Child<QPushButton>(card, "cmdConfirm")->click();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
  EXPECT_EQ(Stored(QStringLiteral("0009"),
                   QStringLiteral("GLI_GDZCName || '|' || GLI_GDZCInDate || '|' || GLI_GDZCEndDate || '|' || "
                                  "GLI_GDZCAccCode || '|' || GLI_LJZJAccCode || '|' || GLI_ZJFYAccCode || '|' || "
                                  "GLI_RZYZ || '|' || GLI_MonthZJE || '|' || GLI_LastMonthZJE || '|' || GLI_YJJCZ || "
                                  "'|' || GLI_MonthZJL || '|' || GLI_UseMonth || '|' || GLI_UsedMonth")),
            "车床|2009-01-31|2019-01-31|1501|1502|550101|1000.0|7.92|7.52|50.0|0.7917|120|0");
  EXPECT_EQ(Stored(QStringLiteral("0009"), QStringLiteral("GLI_GDZCType")),
            Value(QStringLiteral("SELECT KND_ID FROM TBL_Kind WHERE KND_Name = '机器设备'")));

  // Stored in a started set, it stays open as the card's edit window, ready for its voucher.
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), card);
  EXPECT_EQ(card->windowTitle(), "修改固定资产");
  EXPECT_EQ(card->Mode(), "Update");
  EXPECT_FALSE(card->IsChanged());
  EXPECT_FALSE(BoxOf(card, "txtGDZCId")->isEnabled()) << "the stored code is the card's key";
  EXPECT_TRUE(Child<QPushButton>(card, "cmdCreateBill")->isVisible());
  EXPECT_TRUE(Child<QPushButton>(card, "cmdCreateBill")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(card, "cmdShowBill")->isEnabled());

  // 生成凭证 opens the acquisition voucher prefilled from the card; a second one is refused
  // while it is open.
  Child<QPushButton>(card, "cmdCreateBill")->click();
  QApplication::processEvents();
  EXPECT_TRUE(ModCommon::IsChildOpen(QStringLiteral("凭证输入（固定资产增加）")));
  Child<QPushButton>(card, "cmdCreateBill")->click();
  EXPECT_FALSE(Child<QLabel>(card, "Label40")->isHidden());

  // The voucher stored (its save links the card): the card is read again with it.
  auto* bill = qobject_cast<frmBillNew*>(ModWindows::FindLoaded(QStringLiteral("frmBillNew")));
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->GDZCMode(), "GDZCAdd");
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = 9 WHERE GLI_GDZCId = '0009'"));
  Q_EMIT bill->billSaved(9);
  EXPECT_EQ(card->GLInfo()->GDZCAddBillId, 9);
  EXPECT_TRUE(Child<QPushButton>(card, "cmdShowBill")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(card, "cmdCreateBill")->isEnabled());
  EXPECT_TRUE(Child<QLabel>(card, "Label40")->isHidden());
  bill->SetIsChanged(false);
}

// 累计折旧 clears its 0.00 while the user is in it. Stored from there (确定 pressed without the focus
// leaving the box), the card stays open as its edit window with the box locked, and the box shows
// the stored 0 as every amount on the card shows it.
TEST_F(AssetCardWindow, AStoredCardShowsAZeroAccumulatedDepreciationAsAnAmount) {
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
  ASSERT_NE(card, nullptr);
  FillNewCard(card, QStringLiteral("0012"), QStringLiteral("1000"));
  QLineEdit* accumulated = BoxOf(card, "txtLJZJ");
  accumulated->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(accumulated->text(), QString());
  Child<QPushButton>(card, "cmdConfirm")->click();
  QApplication::processEvents();
  ASSERT_EQ(card->Mode(), "Update") << prompter.Texts().join(QLatin1Char('/')).toStdString();
  EXPECT_TRUE(accumulated->isReadOnly());
  EXPECT_EQ(accumulated->text(), "0.00");
  BoxOf(card, "txtRZYZ")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(accumulated->text(), "0.00");
  EXPECT_FALSE(card->IsChanged());
}

TEST_F(AssetCardWindow, AStoredCardOpensWithItsFiguresAndAChangeIsStored) {
  const qint32 voucher = StoreVoucher(1, 0, QStringLiteral("admin"), 6000);
  StoreCard(QStringLiteral("A1"), QStringLiteral("2009-01-10"), 6000, voucher);
  frmGDZCEdit* card = Open(QStringLiteral("Update"), QStringLiteral("修改固定资产"), QStringLiteral("A1"));
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(BoxOf(card, "txtGDZCId")->isEnabled());
  EXPECT_EQ(BoxOf(card, "txtGDZCName")->text(), "货车");
  EXPECT_EQ(Child<QComboBox>(card, "ComboGDZCType")->currentText(), "运输设备");
  EXPECT_TRUE(Child<QComboBox>(card, "ComboGDZCAccCode")->currentText().startsWith(QStringLiteral("1501 - ")));
  EXPECT_EQ(BoxOf(card, "txtRZYZ")->text(), "6000.00");
  EXPECT_EQ(BoxOf(card, "txtUseMonth")->text(), "48") << "the card's own life, not the category's";
  EXPECT_EQ(BoxOf(card, "txtMonthZJE")->text(), "118.75");
  EXPECT_TRUE(BoxOf(card, "txtLJZJ")->isReadOnly());
  EXPECT_TRUE(Child<QPushButton>(card, "cmdShowBill")->isEnabled()) << "it has its voucher";
  EXPECT_FALSE(Child<QPushButton>(card, "cmdCreateBill")->isEnabled());
  EXPECT_FALSE(card->IsChanged());

  // 调阅凭证 shows the card's voucher in the voucher window.
  Child<QPushButton>(card, "cmdShowBill")->click();
  QApplication::processEvents();
  auto* bill = qobject_cast<frmBillNew*>(ModWindows::FindLoaded(QStringLiteral("frmBillNew")));
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->GDZCMode(), "GDZCEdit");
  EXPECT_EQ(bill->MasterId(), voucher);
  EXPECT_TRUE(ModWindows::IsChild(bill));
  bill->SetIsChanged(false);
  ASSERT_TRUE(ModWindows::Unload(bill));
  ModWindows::MdiArea()->setActiveSubWindow(ModWindows::FrameOf(card));
  QApplication::processEvents();

  // A changed cost asks first; No keeps the window and stores nothing.
  Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(1);
  TypeInto(card, "txtRZYZ", QStringLiteral("6500"));
  EXPECT_EQ(BoxOf(card, "txtMonthZJE")->text(), "128.65");
  prompter.Answer(Msg::No);
  Child<QPushButton>(card, "cmdConfirm")->click();
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text,
            "当前固定资产原值已经被修改，是否继续？\n点“是”将保存（保存后请修改对应凭证固定资产的值）。\n"
            "点“否”将不退出，而继续编辑。");
  EXPECT_EQ(Stored(QStringLiteral("A1"), QStringLiteral("GLI_RZYZ")), "6000");
  ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), card);

  // Yes stores it; a card with its voucher is done and the window closes.
  prompter.Answer(Msg::Yes);
  QPointer<QWidget> alive(card);
  Child<QPushButton>(card, "cmdConfirm")->click();
  QApplication::processEvents();
  EXPECT_EQ(Stored(QStringLiteral("A1"), QStringLiteral("GLI_RZYZ || '|' || GLI_MonthZJE || '|' || GLI_GDZCAddBillId")),
            QStringLiteral("6500.0|128.65|") + QString::number(voucher));
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), nullptr);
}

// The cost corrected in January, reopened behind February's run that charged the card: once
// stored, the window says which run charged the old figure and is to be made again.
TEST_F(AssetCardWindow, ACostCorrectedBehindALaterMonthsRunNamesThatRun) {
  const qint32 voucher = StoreVoucher(1, 0, QStringLiteral("admin"), 6000);
  StoreCard(QStringLiteral("A1"), QStringLiteral("2009-01-10"), 6000, voucher);
  ModAccountWrap::AccountWrap().SetRangeTrue(1);
  ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored);
  ModAccountWrap::AccountWrap().SetRangeFalse(1);
  frmGDZCEdit* card = Open(QStringLiteral("Update"), QStringLiteral("修改固定资产"), QStringLiteral("A1"));
  ASSERT_NE(card, nullptr);
  Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(1);
  TypeInto(card, "txtRZYZ", QStringLiteral("6500"));
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  Child<QPushButton>(card, "cmdConfirm")->click();
  QApplication::processEvents();
  EXPECT_EQ(Stored(QStringLiteral("A1"), QStringLiteral("GLI_RZYZ")), "6500");
  ASSERT_EQ(prompter.Messages().size(), 2u) << prompter.Texts().join(' ').toStdString();
  EXPECT_EQ(prompter.Messages()[1].text,
            QStringLiteral("该固定资产已在2009年2期按修改前的数据计提折旧，请重新生成2009年2期的计提折旧凭证。"));
  EXPECT_EQ(prompter.Messages()[1].icon, Msg::Exclamation);
}

TEST_F(AssetCardWindow, ACardOfAnEarlierPeriodChangesOnlyItsNameAndExpenseAccount) {
  StoreCard(QStringLiteral("B1"), QStringLiteral("2008-06-15"), 6000, 0);
  frmGDZCEdit* card = Open(QStringLiteral("Update"), QStringLiteral("修改固定资产"), QStringLiteral("B1"));
  ASSERT_NE(card, nullptr);
  for (const char* locked : {"ComboGDZCType", "DTPickerGDZCInDate", "ComboGDZCAccCode", "txtRZYZ"}) {
    EXPECT_FALSE(card->findChild<QWidget*>(QString::fromLatin1(locked))->isEnabled()) << locked;
  }
  EXPECT_TRUE(Child<QPushButton>(card, "cmdGDZCTypeList")->isHidden());
  EXPECT_TRUE(Child<QPushButton>(card, "cmdCreateBill")->isHidden()) << "an opening asset has no voucher";
  // Six months of 2008 depreciated before January: 6 x 118.75.
  EXPECT_EQ(BoxOf(card, "txtUsedMonth")->text(), "6");
  EXPECT_EQ(BoxOf(card, "txtLJZJ")->text(), "712.50");
  BoxOf(card, "txtGDZCName")->setText(QStringLiteral("旧货车"));
  Child<QPushButton>(card, "cmdConfirm")->click();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
  EXPECT_EQ(Stored(QStringLiteral("B1"), QStringLiteral("GLI_GDZCName || '|' || GLI_UsedMonth || '|' || GLI_LJZJ")),
            "旧货车|6|712.5");
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), nullptr);
}

// A card carried from the year the set started in (2008, from November): what was typed then for
// 2008 (475.00 depreciated before November) is no figure of 2009. Its opening page shows 2009's
// start, whichever period is current: 712.50 after six months of 2008.
TEST_F(AssetCardWindow, ACardOfAnEarlierYearOpensItsYearAtTheYearsStart) {
  StoreCard(QStringLiteral("B1"), QStringLiteral("2008-06-15"), 6000, 0);
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_LJZJ = 475, GLI_LJZJAmountAdd = 475, GLI_LJZJAmountNC = 0, "
                      "GLI_LJZJAmountQC = 475, GLI_GDZCAmountAdd = 6000, GLI_GDZCAmountNC = 0, GLI_GDZCAmountQC = 6000 "
                      "WHERE GLI_GDZCId = 'B1'"));
  for (const int closed : {0, 2}) {
    // Each month run before it closed.
    for (int range = 1; range <= closed; ++range) {
      ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored) << range;
      Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1 WHERE Range = ?"), {range});
    }
    prompter.Clear();
    frmGDZCEdit* card = Open(QStringLiteral("Update"), QStringLiteral("修改固定资产"), QStringLiteral("B1"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(Child<QTabWidget>(card, "SSTabGDZC")->isTabVisible(2));
    QStringList page;
    for (const char* box : {"txtLJZJ", "txtGDZCAmountNC", "txtGDZCAmountAdd", "txtGDZCAmountQC", "txtLJZJAmountNC",
                            "txtLJZJAmountAdd", "txtLJZJAmountQC"}) {
      page << BoxOf(card, box)->text();
    }
    const QString now = closed == 0 ? QStringLiteral("712.50") : QStringLiteral("950.00");
    EXPECT_EQ(page, (QStringList{now, "6000.00", "0.00", "6000.00", "712.50", "0.00", "712.50"})) << closed;
    Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(2);
    AppWindows::Screenshot(ModWindows::FrameOf(card), QStringLiteral("frmGDZCEdit_opening_%1").arg(closed + 1));
    ASSERT_TRUE(ModWindows::Unload(card));
  }
}

TEST_F(AssetCardWindow, ARefusedCheckKeepsTheWindowAndWhatWasTyped) {
  StoreCard(QStringLiteral("0001"), QStringLiteral("2009-01-10"), 100, 0);
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
  ASSERT_NE(card, nullptr);
  FillNewCard(card, QStringLiteral("0001"), QString());
  Child<QPushButton>(card, "cmdConfirm")->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("您输入的固定资产编号已存在，请重新输入固定资产编号。")});
  EXPECT_EQ(Child<QTabWidget>(card, "SSTabGDZC")->currentIndex(), 0);

  // Without a cost: asked of every card, its in-date editable or not.
  prompter.Clear();
  BoxOf(card, "txtGDZCId")->setText(QStringLiteral("0010"));
  Child<QPushButton>(card, "cmdConfirm")->click();
  QApplication::processEvents();
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, "请输入入账原值");
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_EQ(Child<QTabWidget>(card, "SSTabGDZC")->currentIndex(), 1);
  EXPECT_EQ(Cards(), 1);
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), card);
  EXPECT_EQ(BoxOf(card, "txtGDZCName")->text(), "车床");
}

// Another copy of the program (or another window) stores a card of the typed code while this
// window is open: 确定 refuses the code as any code on file is refused, not as an internal error
// of the database's unique key, and the other card stays as it was stored.
TEST_F(AssetCardWindow, ACodeStoredElsewhereSinceTheWindowOpenedIsRefusedAsOnFile) {
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
  ASSERT_NE(card, nullptr);
  FillNewCard(card, QStringLiteral("0014"), QStringLiteral("2000"));
  StoreCard(QStringLiteral("0014"), QStringLiteral("2009-01-10"), 100, 0);
  prompter.Clear();
  Child<QPushButton>(card, "cmdConfirm")->click();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("您输入的固定资产编号已存在，请重新输入固定资产编号。")});
  EXPECT_EQ(Child<QTabWidget>(card, "SSTabGDZC")->currentIndex(), 0);
  EXPECT_EQ(Cards(), 1);
  EXPECT_EQ(Stored(QStringLiteral("0014"), QStringLiteral("GLI_RZYZ")), "100");
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), card) << "the window keeps what was typed";
  EXPECT_EQ(card->Mode(), "AddNew");
  prompter.Answer(Msg::Yes);
  EXPECT_TRUE(ModWindows::Unload(card));
}

// Another copy gives 1502, the account chosen in the list, a sub-account while the window is open:
// 确定 refuses the card on an account that is no longer a leaf, naming both, and stores nothing.
TEST_F(AssetCardWindow, AnAccountGivenASubAccountSinceItWasChosenIsRefused) {
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
  ASSERT_NE(card, nullptr);
  FillNewCard(card, QStringLiteral("0016"), QStringLiteral("2000"));
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD) VALUES ('150201', '房屋折旧', 2, 2)"));
  prompter.Clear();
  Child<QPushButton>(card, "cmdConfirm")->click();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("固定资产[0016 车床]的折旧科目：[1502] 不是最子级科目，请选择最子级科目。")});
  EXPECT_EQ(Child<QTabWidget>(card, "SSTabGDZC")->currentIndex(), 0);
  EXPECT_EQ(Cards(), 0);
  EXPECT_EQ(card->Mode(), "AddNew");
  prompter.Answer(Msg::Yes);
  EXPECT_TRUE(ModWindows::Unload(card));
}

// 确定 judges the card on the register and the set as they are now. When either cannot be read, it
// says which file and why and stores nothing: it never judges on the cards it loaded when the window
// opened, which may lack the code another copy has stored since, nor on a set taken for one not
// started. The window keeps what was typed, and the card goes in once the file reads again.
TEST_F(AssetCardWindow, WhatCannotBeReadAtConfirmIsSaidNeverJudgedOnWhatTheWindowLoaded) {
  StoreCard(QStringLiteral("0001"), QStringLiteral("2009-01-10"), 100, 0);
  const struct {
    const char* what;
    const char* table;
    const char* column;
    const char* row;
    QStringList before;  // what the set's own question says first
  } cases[] = {
      {"the register", "TBL_GLInfo", "GLI_GDZCName", "GLI_GDZCId = '0001'", {}},
      {"whether the set has started", "TBL_AccountWrapInfo", "AWI_StartStatus", "1",
       {QStringLiteral("程序发生内部错误！")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
    ASSERT_NE(card, nullptr);
    FillNewCard(card, QStringLiteral("0015"), QStringLiteral("2000"));
    prompter.Clear();
    QString said;
    {
      const UnreadRows unread(QString::fromLatin1(c.table), QString::fromLatin1(c.column), QString::fromLatin1(c.row));
      said = UnreadRows::Said(QStringLiteral("保存失败，请重试。"));
      Child<QPushButton>(card, "cmdConfirm")->click();
      QApplication::processEvents();
    }
    EXPECT_EQ(prompter.Texts(), c.before + QStringList{said});
    EXPECT_EQ(Cards(), 1);
    EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), card) << "the window keeps what was typed";
    EXPECT_EQ(card->Mode(), "AddNew");

    prompter.Clear();
    Child<QPushButton>(card, "cmdConfirm")->click();
    QApplication::processEvents();
    EXPECT_EQ(Stored(QStringLiteral("0015"), QStringLiteral("GLI_RZYZ")), "2000")
        << prompter.Texts().join(QLatin1Char('/')).toStdString();
    ModWindows::Unload(card);
    Exec(QStringLiteral("DELETE FROM TBL_GLInfo WHERE GLI_GDZCId = '0015'"));
    prompter.Clear();
  }
}

TEST_F(AssetCardWindow, ACostBeforeTheCategoryIsRefused) {
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
  ASSERT_NE(card, nullptr);
  Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(1);
  BoxOf(card, "txtRZYZ")->setText(QStringLiteral("500"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请选择固定资产类别")});
  EXPECT_EQ(BoxOf(card, "txtRZYZ")->text(), "0.00");
}

TEST_F(AssetCardWindow, TheBoxesTakeOnlyTheirKeys) {
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
  ASSERT_NE(card, nullptr);
  Choose(card, "ComboGDZCType", QStringLiteral("机器设备"));
  const struct {
    int page;
    const char* box;
    const char* keys;
    const char* shown;
    const char* said = "";  // a figure box's word for each key no figure holds
  } cases[] = {
      {1, "txtRZYZ", ".5.-", ".5", "“.5.”不是数字，键入的“.”没有采用。/“.5-”不是数字，键入的“-”没有采用。"},  // a point may come first, once; never a minus
      {1, "txtLJZJ", ".5-.", "5.", "“5-”不是数字，键入的“-”没有采用。"},  // here a point only after a digit
      {0, "txtGDZCId", "12a3", "123"},       // digits only
      {0, "txtGDZCId", "123456789012", "1234567890"},
      {0, "txtGDZCName", "a'b", "ab"},       // no apostrophe
      {1, "txtAccCode", "55-01*", "5501"},   // no symbols
      // The life comes from the category alone: nothing typed reaches it, a comma no more than a
      // digit, and nothing is said of either.
      {1, "txtUseMonth", "1,25", "120"},
  };
  for (const auto& c : cases) {
    Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(c.page);
    QLineEdit* box = BoxOf(card, c.box);
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->selectAll();
    prompter.Clear();
    Type(QString::fromLatin1(c.keys));
    EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << c.box << " " << c.keys;
    EXPECT_EQ(prompter.Texts().join(QLatin1Char('/')), QString::fromUtf8(c.said)) << c.box << " " << c.keys;
  }
  prompter.Clear();
  // Nothing is pasted into the name.
  QApplication::clipboard()->setText(QStringLiteral("xyz"));
  BoxOf(card, "txtGDZCName")->setFocus();
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxOf(card, "txtGDZCName")->text(), "ab");
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
  prompter.Answer(Msg::Yes);
}

TEST_F(AssetCardWindow, AFailedSaveIsToldAndTheWindowStaysUnsaved) {
  Exec(QStringLiteral("CREATE TRIGGER refuse_cards BEFORE INSERT ON TBL_GLInfo "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
  ASSERT_NE(card, nullptr);
  FillNewCard(card, QStringLiteral("0011"), QStringLiteral("2000"));
  Child<QPushButton>(card, "cmdConfirm")->click();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("执行数据库操作时程序发生内部错误！")});
  EXPECT_EQ(Cards(), 0);
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), card);
  EXPECT_EQ(card->Mode(), "AddNew");
  EXPECT_EQ(card->windowTitle(), "固定资产增加");
  EXPECT_TRUE(Child<QPushButton>(card, "cmdCreateBill")->isHidden()) << "no voucher for a card not stored";

  // The refusal gone, the same card goes in.
  Exec(QStringLiteral("DROP TRIGGER refuse_cards"));
  prompter.Clear();
  Child<QPushButton>(card, "cmdConfirm")->click();
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Stored(QStringLiteral("0011"), QStringLiteral("GLI_RZYZ")), "2000");
}

// Another program holds the set's file longer than the engine waits: the card is not stored, and
// the user is told the set is in use rather than nothing at all.
TEST_F(AssetCardWindow, ASaveWhileAnotherProgramHoldsTheSetSaysSo) {
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
  ASSERT_NE(card, nullptr);
  FillNewCard(card, QStringLiteral("0012"), QStringLiteral("2000"));
  const QString yearFile = Database::ConnectString();
  Database::CloseConnection();
  DbConnection::SetLockWait(100);
  DbConnection other;
  OtherProgram::StandIn(other);
  ASSERT_TRUE(other.Open(yearFile) && other.Begin() &&
              other.Execute(QStringLiteral("UPDATE TBL_Range SET Flag = Flag")) >= 0);
  prompter.Clear();
  Child<QPushButton>(card, "cmdConfirm")->click();
  QApplication::processEvents();
  other.Close();
  DbConnection::SetLockWait(5000);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("账套【星光】被其它程序使用，请关闭后重试。")});
  EXPECT_EQ(Cards(), 0);
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), card) << "the window keeps what was typed";
  prompter.Answer(Msg::Yes);
  EXPECT_TRUE(ModWindows::Unload(card));
}

TEST_F(AssetCardWindow, ClosingAfterTypingAsksFirst) {
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
  ASSERT_NE(card, nullptr);
  TypeInto(card, "txtGDZCName", QStringLiteral("abc"));
  // F12 closes as 关闭 does; No keeps the window.
  prompter.Answer(Msg::No);
  BoxOf(card, "txtGDZCName")->setFocus();
  Key(Qt::Key_F12);
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("您输入过数据，并且没有保存。是否退出？")});
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), card);
  prompter.Answer(Msg::Yes);
  EXPECT_TRUE(ModWindows::Unload(card));
}

// A set still being prepared: the opening sheet's card, dated before the start, with its
// opening figures.
TEST_F(AssetCardWindow, AnOpeningCardIsStoredWithItsMonthsAndClosesTheWindow) {
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 0, AWI_ZTQYRQ = '2009-04-01'"));
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("新增固定资产"));
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(Child<QTabWidget>(card, "SSTabGDZC")->isTabVisible(2));
  auto* date = Child<QDateEdit>(card, "DTPickerGDZCInDate");
  EXPECT_EQ(date->date(), QDate(2009, 4, 1));
  FillNewCard(card, QStringLiteral("0012"), QStringLiteral("1200"));
  Child<QPushButton>(card, "cmdConfirm")->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("入账日期必须在当前会计期间之前。")});
  EXPECT_EQ(Cards(), 0);

  // Entered in mid-December: January to March depreciated, 0.95 / 120 x 1200 = 9.50 a month.
  prompter.Clear();
  date->setDate(QDate(2008, 12, 15));
  EXPECT_EQ(BoxOf(card, "txtUsedMonth")->text(), "3");
  EXPECT_EQ(BoxOf(card, "txtLJZJ")->text(), "28.50");
  Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(2);
  TypeInto(card, "txtLJZJAmountAdd", QStringLiteral("8.5"));
  EXPECT_EQ(BoxOf(card, "txtLJZJAmountNC")->text(), "20.00");
  Child<QPushButton>(card, "cmdConfirm")->click();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
  EXPECT_EQ(Stored(QStringLiteral("0012"), QStringLiteral("GLI_GDZCInDate || '|' || GLI_UsedMonth || '|' || GLI_LJZJ || "
                                                          "'|' || GLI_LJZJAmountNC || '|' || GLI_LJZJAmountQC || '|' || "
                                                          "GLI_GDZCAmountQC")),
            "2008-12-15|3|28.5|20.0|28.5|1200.0");
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), nullptr);
}

}  // namespace

// Another copy of the program closes January while the new card of 31 January is stored: the card
// is judged against the set as the close leaves it, and January, closed, gets no card.
TEST_F(AssetCardWindow, ACardStoredWhileAnotherCopyClosesItsMonthIsRefused) {
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管'"));
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
  ASSERT_NE(card, nullptr);
  FillNewCard(card, QStringLiteral("0009"), QStringLiteral("1000"));
  Database::CloseConnection();
  PausedChild other("month close checked", 1500,
                    [] { return MonthClose::Close(1).Status == MonthClose::Outcome::Done ? 0 : 1; });
  ASSERT_TRUE(other.Reached());
  prompter.Clear();
  Child<QPushButton>(card, "cmdConfirm")->click();
  QApplication::processEvents();
  ASSERT_EQ(other.Finish(), 0) << "the other copy closed January";
  EXPECT_EQ(Cards(), 0) << "a card of a closed month";
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("入账日期必须在当前会计期间之内。")});
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), card) << "the window keeps what was typed";
  prompter.Answer(Msg::Yes);
  EXPECT_TRUE(ModWindows::Unload(card));
}
