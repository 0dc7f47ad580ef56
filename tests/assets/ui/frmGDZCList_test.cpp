// The asset list and the disposal window: the list from the menu, the refusals of its buttons,
// the delete of a card entered this period with its voucher, and a disposal taken through its
// voucher to a card shown 已清理.

#include <QFile>
#include <QMdiArea>
#include <QScrollBar>

#include "AssetListFixture.h"
#include "data/Database.h"
#include "support/DamagedFiles.h"
#include "support/UnreadRows.h"

namespace {

class AssetListWindow : public AssetListFixture {};

const QString kDepAccount = QStringLiteral("1502 - 累计折旧");

TEST_F(AssetListWindow, TheMenuOpensTheListOfTheCardsOnTheBooksByThisPeriod) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("固定资产清单"));
  EXPECT_TRUE(ModWindows::FrameOf(list)->isMaximized());
  EXPECT_EQ(Rows(list), (QStringList{
                            "K01|车床|2008-06-15|60|6,000.00|5%|未清理|" + kDepAccount,
                            "K02|货车|2009-01-10|60|80,000.00|5%|未清理|" + kDepAccount,
                            "K04|空调|2008-03-01|60|3,000.00|5%|已清理|" + kDepAccount,
                        }));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();

  // The menu again brings the same window forward.
  EXPECT_EQ(OpenList(), list);
}

TEST_F(AssetListWindow, ButtonsRefuseWhatTheRowOrTheYearDoesNotAllow) {
  struct Case {
    bool yearClosed;
    const char* code;
    const char* button;
    const char* message;
    int icon;
  };
  const Case cases[] = {
      {false, "K04", "cmdGDZCCut", "该固定资产已清理，不能再减少。", Msg::Exclamation},
      {false, "K04", "cmdUpdate", "该固定资产已清理，不能修改。", Msg::Exclamation},
      {false, "K02", "cmdGDZCCut", "该固定资产是本期增加的固定资产，不能减少。", Msg::Exclamation},
      {false, "K01", "cmdDelete", "该固定资产不是本期增加的固定资产，不能删除。", Msg::Exclamation},
      {true, "K01", "cmdGDZCAdd", "12期已结账不能固定资产增加", Msg::Information},
      {true, "K01", "cmdGDZCCut", "12期已结账不能固定资产减少", Msg::Information},
      {true, "K01", "cmdUpdate", "12期已结账不能固定资产修改！", Msg::Information},
      {true, "K02", "cmdDelete", "该固定资产不是本期增加的固定资产，不能删除。", Msg::Exclamation},
  };
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on " + c.code);
    Exec(QStringLiteral("UPDATE TBL_Range SET Flag = ?"), {c.yearClosed ? 1 : 0});
    Select(list, QString::fromLatin1(c.code));
    prompter.Clear();
    Click(list, c.button);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(prompter.Messages()[0].icon, c.icon);
    EXPECT_EQ(Disposal(), nullptr);
    EXPECT_TRUE(Child<QPushButton>(list, "cmdGDZCAdd")->isEnabled());
  }
  EXPECT_EQ(Rows(list).size(), 3);
}

TEST_F(AssetListWindow, DeletesACardOfThisPeriodTogetherWithItsVoucher) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  Select(list, QStringLiteral("K02"));
  prompter.Answer(Msg::Cancel);
  Click(list, "cmdDelete");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定删除该记录吗？")});
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Question);
  EXPECT_EQ(Rows(list).size(), 3);

  prompter.Clear();
  prompter.Answer(Msg::OK);
  // F4 is the button's key.
  Grid(list)->setFocus();
  Key(Qt::Key_F4);
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定删除该记录吗？")});
  const QStringList rows = Rows(list);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_TRUE(rows[0].startsWith(QLatin1String("K01|")));
  EXPECT_TRUE(rows[1].startsWith(QLatin1String("K04|")));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_GLInfo WHERE GLI_GDZCId = 'K02'")), QStringLiteral("0"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {acquisition}),
            QStringLiteral("0"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = ?"), {acquisition}),
            QStringLiteral("0"));
}

TEST_F(AssetListWindow, AFailedDeleteSaysSoAndChangesNothing) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON TBL_GLInfo BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  Select(list, QStringLiteral("K02"));
  prompter.Answer(Msg::OK);
  Click(list, "cmdDelete");
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定删除该记录吗？"), QStringLiteral("删除失败。")}));
  EXPECT_EQ(Rows(list).size(), 3);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {acquisition}),
            QStringLiteral("1"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = ?"), {acquisition}),
            QStringLiteral("2"));
}

TEST_F(AssetListWindow, ADisposalThroughItsVoucherLeavesTheCardDisposed) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  frmGDZCCut* cut = OpenDisposal(list, QStringLiteral("K01"));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->windowTitle(), QStringLiteral("固定资产减少"));
  // The list's action buttons are off while the disposal is out; export still works.
  for (const char* button : {"cmdCancel", "cmdGDZCAdd", "cmdGDZCCut", "cmdUpdate", "cmdDelete"}) {
    EXPECT_FALSE(Child<QPushButton>(list, button)->isEnabled()) << button;
  }
  EXPECT_TRUE(Child<QPushButton>(list, "cmdCopyData")->isEnabled());
  EXPECT_EQ(Child<QLabel>(cut, "LabelGDZCId")->text(), QStringLiteral("固定资产编号： K01"));
  EXPECT_EQ(Child<QLabel>(cut, "LabelGDZCName")->text(), QStringLiteral("固定资产名称： 车床"));
  auto* date = Child<QDateEdit>(cut, "DTPickerGDZCCutDate");
  EXPECT_EQ(date->date(), QDate(2009, 1, 31));
  EXPECT_TRUE(Child<QPushButton>(cut, "cmdCreateBill")->isHidden());

  // A date outside the period is refused.
  date->setDate(QDate(2009, 2, 1));
  Click(cut, "cmdConfirm");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("减少日期必须在当前会计期间之内。")});
  EXPECT_TRUE(Child<QPushButton>(cut, "cmdCreateBill")->isHidden());

  prompter.Clear();
  date->setDate(QDate(2009, 1, 20));
  auto* method = Child<QComboBox>(cut, "ComboGDZCCutType");
  method->setCurrentIndex(method->findText(QStringLiteral("报废")));
  Click(cut, "cmdConfirm");
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(Child<QPushButton>(cut, "cmdCreateBill")->isHidden());
  EXPECT_FALSE(Child<QPushButton>(cut, "cmdShowBill")->isEnabled());
  EXPECT_EQ(CardState(QStringLiteral("K01")), QStringLiteral("0||0|0")) << "确定 alone stores nothing";

  // Confirmed again before the voucher exists: the window asks for the voucher.
  Click(cut, "cmdConfirm");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请输入该固定资产减少对应的凭证，点击“生成凭证”按钮。")});

  Click(cut, "cmdCreateBill");
  auto* bill = cut->BillWindow();
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->windowTitle(), QStringLiteral("凭证输入（固定资产减少）"));
  GridModel& sheet = bill->Sheet();
  EXPECT_EQ(sheet.Text(1, VoucherSheet::kExplanation), QStringLiteral("清理固定资产： 车床"));
  EXPECT_EQ(sheet.Text(1, VoucherSheet::kAccountCode), QStringLiteral("1501"));
  EXPECT_EQ(sheet.Value(1, VoucherSheet::kCredit), 6000);

  // A second voucher is not opened while this one is.
  Click(cut, "cmdCreateBill");
  EXPECT_FALSE(Child<QLabel>(cut, "Label3")->isHidden());
  EXPECT_EQ(cut->BillWindow(), bill);

  sheet.SetText(2, VoucherSheet::kExplanation, QStringLiteral("清理固定资产： 车床"));
  VoucherSheet::SetLineAccount(sheet, 2, QStringLiteral("1502"), false);
  sheet.SetNumber(2, VoucherSheet::kDebit, 6000);
  VoucherSheet::UpdateTotals(sheet);
  prompter.Clear();
  ASSERT_TRUE(bill->DoSave()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  QApplication::processEvents();

  const QString scrapped =
      Value(QStringLiteral("SELECT KND_ID FROM TBL_Kind WHERE KND_Index = 5 AND KND_Name = ?"), {QStringLiteral("报废")});
  const QString voucher = Value(QStringLiteral("SELECT max(VCH_MasterId) FROM TBL_BillMaster"));
  EXPECT_EQ(CardState(QStringLiteral("K01")), QStringLiteral("1|2009-01-20|") + scrapped + QLatin1Char('|') + voucher);
  EXPECT_TRUE(Child<QLabel>(cut, "Label3")->isHidden());
  EXPECT_TRUE(Child<QPushButton>(cut, "cmdShowBill")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(cut, "cmdCreateBill")->isEnabled());
  EXPECT_TRUE(Rows(list)[0].contains(QStringLiteral("|已清理|")));

  // With its voucher stored, 确定 closes the window and the list's buttons come back.
  Click(cut, "cmdConfirm");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Disposal(), nullptr);
  EXPECT_TRUE(Child<QPushButton>(list, "cmdGDZCCut")->isEnabled());

  // A disposed card is not disposed of again.
  prompter.Clear();
  Select(list, QStringLiteral("K01"));
  Click(list, "cmdGDZCCut");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该固定资产已清理，不能再减少。")});
}

// 确定 refuses a date before the month of a run that charged the card, before any voucher is typed.
TEST_F(AssetListWindow, TheDisposalRefusesADateBeforeALaterRunThatChargedTheCard) {
  Exec(QStringLiteral("INSERT INTO TBL_GLICharge (GLC_GDZCId, GLC_MasterId, GLC_Range, GLC_Month, GLC_Amount) "
                      "VALUES ('K01', ?, 2, 8, 95)"),
       {acquisition});
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  frmGDZCCut* cut = OpenDisposal(list, QStringLiteral("K01"));
  ASSERT_NE(cut, nullptr);
  Child<QDateEdit>(cut, "DTPickerGDZCCutDate")->setDate(QDate(2009, 1, 20));
  prompter.Clear();
  Click(cut, "cmdConfirm");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该固定资产已在2009年2期计提折旧，减少日期不能早于该期。"
                                                         "请先删除2009年2期的计提折旧凭证。")});
  EXPECT_TRUE(Child<QPushButton>(cut, "cmdCreateBill")->isHidden());
  EXPECT_EQ(CardState(QStringLiteral("K01")), QStringLiteral("0||0|0"));
  Click(cut, "cmdCancel");
}

// A question about the open set that cannot be read stops the list's delete and disposal, and the
// disposal's confirm, after the one internal-error message: no refusal after it, nothing opened,
// confirmed or deleted.
TEST_F(AssetListWindow, AnUnreadSetQuestionStopsAfterTheOneMessage) {
  struct Case {
    const char* name;
    const char* code;
    const char* button;  // on the list; cmdConfirm on the disposal window opened for the card first
    const char* table;
    const char* column;
  };
  const Case cases[] = {
      {"a delete's year", "K02", "cmdDelete", "TBL_AccountWrapInfo", "AWI_KJND"},
      {"a delete's period", "K02", "cmdDelete", "TBL_Range", "Flag"},
      {"a disposal's year", "K01", "cmdGDZCCut", "TBL_AccountWrapInfo", "AWI_KJND"},
      {"a disposal date's start status", "K01", "cmdConfirm", "TBL_AccountWrapInfo", "AWI_StartStatus"},
      {"a disposal date's year", "K01", "cmdConfirm", "TBL_AccountWrapInfo", "AWI_KJND"},
      {"a disposal date's period", "K01", "cmdConfirm", "TBL_Range", "Flag"},
  };
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  const QStringList rows = Rows(list);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString code = QString::fromLatin1(c.code);
    QWidget* window = list;
    if (QString::fromLatin1(c.button) == QStringLiteral("cmdConfirm")) {
      frmGDZCCut* cut = OpenDisposal(list, code);
      ASSERT_NE(cut, nullptr);
      Child<QDateEdit>(cut, "DTPickerGDZCCutDate")->setDate(QDate(2009, 1, 20));
      auto* method = Child<QComboBox>(cut, "ComboGDZCCutType");
      method->setCurrentIndex(method->findText(QStringLiteral("报废")));
      window = cut;
    } else {
      Select(list, code);
    }
    prompter.Clear();
    prompter.Answer(Msg::OK);
    {
      const UnreadRows unread(QLatin1String(c.table), QLatin1String(c.column), QStringLiteral("1"));
      Click(window, c.button);
    }
    prompter.ClearAnswers();
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
    EXPECT_EQ(CardState(code), QStringLiteral("0||0|0"));
    if (frmGDZCCut* cut = Disposal()) {
      EXPECT_EQ(window, cut) << "opened";
      EXPECT_TRUE(Child<QPushButton>(cut, "cmdCreateBill")->isHidden()) << "confirmed";
      Click(cut, "cmdCancel");
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(Rows(list), rows);
  }
}

TEST_F(AssetListWindow, TheListStaysOpenWhileItsDisposalWindowIs) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  Select(list, QStringLiteral("K01"));
  Click(list, "cmdGDZCCut");
  ASSERT_NE(Disposal(), nullptr);
  EXPECT_FALSE(ModWindows::Unload(list));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请先关闭固定资产减少窗口。")});

  // Closed before any voucher: nothing is stored, and the list works again.
  Click(Disposal(), "cmdConfirm");
  Click(Disposal(), "cmdCancel");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Disposal(), nullptr);
  EXPECT_EQ(CardState(QStringLiteral("K01")), QStringLiteral("0||0|0"));
  EXPECT_TRUE(Child<QPushButton>(list, "cmdGDZCCut")->isEnabled());
  EXPECT_TRUE(ModWindows::Unload(list));
}

TEST_F(AssetListWindow, TheCardWindowOpensFromTheListAndHoldsItWhileOpen) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  struct Case {
    const char* button;
    const char* code;
    const char* caption;
    const char* mode;
  };
  const Case cases[] = {
      {"cmdGDZCAdd", "K01", "固定资产增加", "AddNew"},
      {"cmdUpdate", "K02", "修改固定资产", "Update"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Select(list, QString::fromLatin1(c.code));
    Click(list, c.button);
    QWidget* editor = ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->property("FrmCaption").toString(), QString::fromUtf8(c.caption));
    EXPECT_EQ(editor->property("Mode").toString(), QString::fromLatin1(c.mode));
    EXPECT_FALSE(Child<QPushButton>(list, "cmdDelete")->isEnabled());

    prompter.Clear();
    EXPECT_FALSE(ModWindows::Unload(list));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请先关闭") + QString::fromUtf8(c.caption) +
                                            QStringLiteral("窗口。")});
    ASSERT_TRUE(ModWindows::Unload(editor));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Child<QPushButton>(list, "cmdDelete")->isEnabled());
  }
}

// The windows behind a card keep their state whichever way the card and the list close: every
// window maximised before the card opened is maximised again and fills the area, and the area
// needs no scroll bar.
TEST_F(AssetListWindow, TheWindowsBehindACardComeBackMaximisedWhenTheCardAndTheListClose) {
  QMdiArea* area = main->findChild<QMdiArea*>();
  ASSERT_NE(area, nullptr);
  // The size the user works at, where a maximised window fills the area without scrolling.
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1440, 900)));
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  // Every window as the user would find it: its state and whether it fills the area.
  const auto states = [area] {
    QStringList seen;
    for (const QMdiSubWindow* frame : area->subWindowList()) {
      seen << frame->windowTitle() + (frame->isMaximized() ? QStringLiteral(" maximised") : QStringLiteral(" normal")) +
                  (frame->geometry() == area->viewport()->rect() ? QStringLiteral(" filling") : QString());
    }
    seen.sort();
    return seen.join(u'\n').toStdString();
  };
  const std::string before = states();
  const auto key = [](Qt::Key k) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, k);
    QApplication::processEvents();
  };
  Select(list, QStringLiteral("K02"));
  Click(list, "cmdUpdate");
  QWidget* card = ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"));
  ASSERT_NE(card, nullptr);
  key(Qt::Key_F12);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), nullptr);
  EXPECT_EQ(states(), before) << "after the card closed";
  key(Qt::Key_F12);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCList")), nullptr);
  std::string after = states();
  EXPECT_NE(after.find("maximised filling"), std::string::npos) << after;
  EXPECT_EQ(after.find(" normal"), std::string::npos) << after;
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  AppWindows::Screenshot(main, QStringLiteral("AssetCardClosed-windows-behind"));
}

}  // namespace

namespace {

// The card opened from the list answers the first key a user types: a new card takes it into its
// code, a card on file (its code locked) into its name. The note above the pages speaks of red
// stars: every page shows them beside the boxes the user may fill, the first page too, and none
// beside the code of a card on file.
TEST_F(AssetListWindow, TheCardTakesTheFirstKeyAndStarsEveryBoxTheUserFills) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  const struct {
    const char* button;
    const char* code;
    const char* typedInto;
  } cases[] = {{"cmdGDZCAdd", "K01", "txtGDZCId"}, {"cmdUpdate", "K02", "txtGDZCName"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Select(list, QString::fromLatin1(c.code));
    QTest::mouseClick(Child<QPushButton>(list, c.button), Qt::LeftButton);
    QApplication::processEvents();
    QWidget* card = ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"));
    ASSERT_NE(card, nullptr);
    auto* box = Child<QLineEdit>(card, c.typedInto);
    const QString before = box->text();
    Type(QStringLiteral("7"));
    EXPECT_EQ(box->text(), before + QLatin1Char('7'))
        << "the first key went to " << (FocusedWidget() ? FocusedWidget()->metaObject()->className() : "nothing") << " "
        << (FocusedWidget() ? FocusedWidget()->objectName().toStdString() : "");

    // The stars of the first page: one beside each box the user may fill.
    QWidget* page = Child<QTabWidget>(card, "SSTabGDZC")->widget(0);
    QStringList starred;
    for (QLabel* star : page->findChildren<QLabel*>()) {
      if (star->text() == QLatin1String("*") && star->isVisibleTo(page) && star->buddy()) {
        starred << star->buddy()->objectName();
      }
    }
    QStringList expected{QStringLiteral("txtGDZCName"),        QStringLiteral("ComboGDZCType"),
                         QStringLiteral("ComboGDZCAddType"),   QStringLiteral("ComboGDZCUseType"),
                         QStringLiteral("DTPickerGDZCInDate"), QStringLiteral("ComboGDZCAccCode"),
                         QStringLiteral("ComboLJZJAccCode")};
    if (QString::fromLatin1(c.button) == QLatin1String("cmdGDZCAdd")) expected.prepend(QStringLiteral("txtGDZCId"));
    starred.sort();
    expected.sort();
    EXPECT_EQ(starred, expected);

    prompter.Answer(Msg::Yes);  // 您输入过数据，并且没有保存。是否退出？
    ASSERT_TRUE(ModWindows::Unload(card));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace

// A page of the year damaged under the open set: the list tells the damage once, with its remedy,
// and is not shown, whether the register, the chart or the set's period is what the damage hides.
// A card's account the damage hides is not said to be set wrongly.
TEST_F(AssetListWindow, ADamagedYearIsToldOnceAndNoCardIsListed) {
  const char* objects[] = {"TBL_Account", "sqlite_autoindex_TBL_Account_1", "TBL_Range", "TBL_AccountWrapInfo"};
  ASSERT_TRUE(Database::GetValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value());
  Database::CloseConnection();
  const QString year = PathOf(QStringLiteral("DB/星光/星光_2009.qzr"));
  const QByteArray pristine = ReadBytes(year);
  for (const char* object : objects) {
    SCOPED_TRACE(object);
    Database::CloseConnection();
    {
      QFile file(year);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(pristine), pristine.size());
    }
    ZeroRootPage(QString::fromUtf8(object));
    prompter.Clear();
    QPointer<frmGDZCList> list = OpenList();
    // No list is shown: empty, it would read as a register without cards.
    EXPECT_TRUE(!list || !list->isVisible()) << Rows(list).join(QLatin1Char('\n')).toStdString();
    const QStringList told = prompter.Texts();
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("账套【星光】的年度文件已损坏，无法读取：") + year))
        << told.first().toStdString();
    if (list) ModWindows::Unload(list);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
