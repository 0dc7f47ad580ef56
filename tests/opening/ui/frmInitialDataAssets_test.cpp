// The 固定资产 and 往来初始化 sheets of the opening-balance window: what they list, their commands'
// messages, and the first sheet following the cards.

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTimer>

#include "OpeningWindowFixture.h"
#include "assets/GLInfo.h"
#include "data/Messages.h"
#include "support/TwoLineVoucher.h"

namespace {

constexpr int CurrentItemColumns = 12;

class OpeningCardSheets : public OpeningWindowFixture {
 protected:
  // Two cards of 机器设备 on 1501 and one of 运输设备, with their depreciation on 1502.
  void AddCards() {
    Exec(QStringLiteral("DELETE FROM TBL_Kind WHERE KND_Index = 2"));
    Exec(QStringLiteral("INSERT INTO TBL_Kind (KND_ID, KND_Index, KND_Name, KND_Value, KND_Ext) VALUES "
                        "(901, 2, '机器设备', '5', '10'), (902, 2, '运输设备', '5', '4')"));
    const struct {
      const char* id;
      int type;
      double cost, removed, depreciation;
    } cards[] = {{"M1", 901, 1000, 0, 100}, {"M2", 901, 2000, 50, 300}, {"V1", 902, 4000, 0, 0}};
    for (const auto& c : cards) {
      ClsGLInfo card;
      card.GDZCId = QString::fromLatin1(c.id);
      card.GDZCName = QStringLiteral("资产") + card.GDZCId;
      card.GDZCType = c.type;
      card.GDZCAccCode = QStringLiteral("1501");
      card.LJZJAccCode = QStringLiteral("1502");
      card.GDZCAmountNC = card.GDZCAmountQC = c.cost;
      card.LJZJAmountNC = c.depreciation;
      card.LJZJAmountCut = c.removed;
      card.LJZJAmountQC = c.depreciation - c.removed;
      ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew)) << c.id;
    }
  }
  static QStringList Column(const GridModel& cells, int col) {
    QStringList texts;
    for (int r = 1; r <= cells.RowCount(); ++r) texts << cells.Text(r, col);
    return texts;
  }
  static QPushButton* Button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  static int Cards() { return Value(QStringLiteral("SELECT count(*) FROM TBL_GLInfo")).toInt(); }
};

TEST_F(OpeningCardSheets, TheAssetSheetListsTheCardsByCategoryAndTheFirstSheetTheirSums) {
  Start(QStringLiteral("2009-04-01"));
  AddCards();
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  const GridModel& amounts = Grid(window, "fpSpread1")->Model();
  const int cost = RowOf(amounts, QStringLiteral("1501"));
  const int depreciation = RowOf(amounts, QStringLiteral("1502"));
  ASSERT_GT(cost, 0);
  ASSERT_GT(depreciation, 0);
  EXPECT_EQ(amounts.Text(cost, 7), "7,000.00");
  EXPECT_EQ(amounts.Text(depreciation, 3), "400.00");
  EXPECT_EQ(amounts.Text(depreciation, 4), "50.00") << "the depreciation removed is the debit";
  EXPECT_EQ(amounts.Text(depreciation, 5), "");
  EXPECT_EQ(amounts.Text(depreciation, 7), "350.00");

  Choose(window, QStringLiteral("固定资产"));
  SpreadGrid* sheet = Grid(window, "fpSpread5");
  ASSERT_TRUE(sheet && sheet->isVisible());
  EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("PictureCmd2"))->isVisible());
  EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("PictureCmd1"))->isVisible());
  const GridModel& cells = sheet->Model();
  EXPECT_EQ(Column(cells, 2), (QStringList{"M1", "M2", "", "V1", "", ""}));
  EXPECT_EQ(Column(cells, 3), (QStringList{"资产M1", "资产M2", "小  计", "资产V1", "小  计", "合  计"}));
  EXPECT_EQ(Column(cells, 1), (QStringList{"机器设备", "机器设备", "", "运输设备", "", ""}));
  EXPECT_EQ(Column(cells, 7), (QStringList{"1,000.00", "2,000.00", "3,000.00", "4,000.00", "4,000.00", "7,000.00"}));
  // With the card editor registered, cards are entered and changed from here as well.
  EXPECT_TRUE(Button(window, "cmdAdd")->isEnabled());
  EXPECT_TRUE(Button(window, "cmdUpdate")->isEnabled());
  EXPECT_TRUE(Button(window, "cmdDelete")->isEnabled());

  // Closing from the asset sheet stores the card sums as the accounts' opening rows.
  window->close();
  QApplication::processEvents();
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1501"), 3).toDouble(), 7000);
  EXPECT_EQ(Stored(QStringLiteral("RST_CreditAmountQM"), QStringLiteral("1502"), 3).toDouble(), 350);
}

TEST_F(OpeningCardSheets, DeleteOnTheAssetSheetAsksThenRefreshesBothSheets) {
  Start(QStringLiteral("2009-04-01"));
  AddCards();
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Choose(window, QStringLiteral("固定资产"));
  SpreadGrid* sheet = Grid(window, "fpSpread5");
  QPushButton* remove = Button(window, "cmdDelete");
  const GridModel& amounts = Grid(window, "fpSpread1")->Model();
  const int cost = RowOf(amounts, QStringLiteral("1501"));

  const struct {
    const char* what;
    int row;
    int answer;  // 0: no question is asked
    QStringList messages;
    int cardsLeft;
  } steps[] = {
      {"a subtotal row", 3, 0, {"请选择要删除的记录。"}, 3},
      {"the total row", 6, 0, {"请选择要删除的记录。"}, 3},
      {"cancelled", 2, Msg::Cancel, {"确定删除该记录吗？"}, 3},
      {"confirmed", 2, Msg::OK, {"确定删除该记录吗？"}, 2},
  };
  for (const auto& step : steps) {
    Cursor(sheet, step.row, 2);
    prompter.Clear();
    if (step.answer) prompter.Answer(step.answer);
    remove->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), step.messages) << step.what;
    EXPECT_EQ(Cards(), step.cardsLeft) << step.what;
  }
  EXPECT_EQ(Column(sheet->Model(), 2), (QStringList{"M1", "", "V1", "", ""}));
  EXPECT_EQ(sheet->Model().Text(5, 7), "5,000.00");
  EXPECT_EQ(amounts.Text(cost, 7), "5,000.00") << "the first sheet follows the cards at once";

  // F4 reaches the same command; a delete the database refuses is told, and the card stays.
  Exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON TBL_GLInfo BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  Cursor(sheet, 1, 2);
  prompter.Clear();
  prompter.Answer(Msg::OK);
  Key(Qt::Key_F4);
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().contains(QStringLiteral("删除失败！"))) << prompter.Texts().join(u'|').toStdString();
  EXPECT_EQ(Cards(), 2);
  EXPECT_EQ(Column(sheet->Model(), 2), (QStringList{"M1", "", "V1", "", ""}));
}

// The sheet deletes a card as the asset list does: a card the books still need is refused before
// the question, and a card with an acquisition voucher goes with it.
TEST_F(OpeningCardSheets, DeleteOnTheAssetSheetKeepsACardTheBooksNeedAndTakesItsVoucherAlong) {
  Start(QStringLiteral("2009-04-01"));
  AddCards();
  // 记账-1 acquired M1 and is reversed by 记账-3; V1 has been disposed of.
  for (qint32 id = 1; id <= 3; ++id) StoreTwoLineVoucher(id, 4, id, QDate(2009, 4, 10), "1501", "1001", 1000);
  // M1 came in with it in April: a card on file before the start has no voucher of the year.
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = 1, GLI_GDZCInDate = '2009-04-10' WHERE GLI_GDZCId = 'M1'"));
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_IsClean = 1 WHERE GLI_GDZCId = 'V1'"));
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_RelatedID = 1, VCH_RedBlue = 1 WHERE VCH_MasterId = 3"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Choose(window, QStringLiteral("固定资产"));
  SpreadGrid* sheet = Grid(window, "fpSpread5");
  QPushButton* remove = Button(window, "cmdDelete");
  const auto vouchers = [] {
    return Value(QStringLiteral("SELECT group_concat(t, ' ') FROM (SELECT VCH_MasterId || ':' || VCH_No AS t FROM "
                                "TBL_BillMaster ORDER BY VCH_MasterId)"));
  };

  const struct {
    const char* what;
    int row;
    const char* unread;  // a column renamed away for the click: its reads fail
    const char* before;  // a statement run before the click
    int answer;          // 0: no question is asked
    QStringList messages;
    int cardsLeft;
    const char* vouchersLeft;
  } steps[] = {
      {"acquisition voucher reversed", 1, nullptr, nullptr, 0, {"凭证[记账-001]已被冲销，请先删除冲销凭证。"}, 3, "1:1 2:2 3:3"},
      {"disposed of", 4, nullptr, nullptr, 0, {"该固定资产已清理，不能删除。"}, 3, "1:1 2:2 3:3"},
      {"the reversal unread", 1, "VCH_RelatedID", nullptr, 0, {"删除失败！"}, 3, "1:1 2:2 3:3"},
      {"reversal deleted, cancelled", 1, nullptr, "DELETE FROM TBL_BillMaster WHERE VCH_MasterId = 3", Msg::Cancel,
       {"确定删除该记录吗？"}, 3, "1:1 2:2"},
      {"confirmed", 1, nullptr, nullptr, Msg::OK, {"确定删除该记录吗？"}, 2, "2:1"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.before) Exec(QString::fromLatin1(step.before));
    Cursor(sheet, step.row, 2);
    prompter.Clear();
    if (step.answer) prompter.Answer(step.answer);
    if (step.unread) Exec(QStringLiteral("ALTER TABLE TBL_BillMaster RENAME COLUMN %1 TO Unread").arg(step.unread));
    remove->click();
    QApplication::processEvents();
    if (step.unread) Exec(QStringLiteral("ALTER TABLE TBL_BillMaster RENAME COLUMN Unread TO %1").arg(step.unread));
    EXPECT_EQ(prompter.Texts(), step.messages);
    if (!step.answer && !prompter.Messages().empty()) {
      EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
    }
    EXPECT_EQ(Cards(), step.cardsLeft);
    EXPECT_EQ(vouchers(), QString::fromLatin1(step.vouchersLeft));
  }
  EXPECT_EQ(Column(sheet->Model(), 2), (QStringList{"M2", "", "V1", "", ""}));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail")), "2");
}

// Another copy of the program disposes of the card while the question is open: the delete, judged
// again inside its write, keeps the card and says why, as the refusal before the question says it.
TEST_F(OpeningCardSheets, ACardDisposedOfWhileTheQuestionWasOpenIsRefusedWithItsReason) {
  Start(QStringLiteral("2009-04-01"));
  AddCards();
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Choose(window, QStringLiteral("固定资产"));
  Cursor(Grid(window, "fpSpread5"), 1, 2);
  prompter.Clear();
  prompter.Answer(Msg::OK);
  prompter.OnShow([](const ScriptedPrompter::Shown& shown) {
    if (shown.text == QStringLiteral("确定删除该记录吗？")) {
      Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_IsClean = 1 WHERE GLI_GDZCId = 'M1'"));
    }
  });
  Button(window, "cmdDelete")->click();
  QApplication::processEvents();
  prompter.OnShow({});
  EXPECT_EQ(prompter.Texts(), (QStringList{"确定删除该记录吗？", "该固定资产已清理，不能删除。"}));
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_EQ(prompter.Messages()[1].icon, Msg::Exclamation);
  EXPECT_EQ(Cards(), 3);
  EXPECT_EQ(Column(Grid(window, "fpSpread5")->Model(), 2), (QStringList{"M1", "M2", "", "V1", "", ""}));
}

TEST_F(OpeningCardSheets, OnceTheCardEditorExistsItOpensForACardAndHoldsTheSheetListMeanwhile) {
  Start(QStringLiteral("2009-04-01"));
  AddCards();
  QList<QWidget*> editors;
  ModWindows::RegisterFactory(QStringLiteral("frmGDZCEdit"), [&editors](QWidget*) {
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("frmGDZCEdit"));
    ModWindows::Register(editor);
    editors << editor;
    return editor;
  });
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Choose(window, QStringLiteral("固定资产"));
  SpreadGrid* sheet = Grid(window, "fpSpread5");
  QPushButton* update = Button(window, "cmdUpdate");
  ASSERT_TRUE(update->isEnabled());
  ASSERT_TRUE(Button(window, "cmdAdd")->isEnabled());

  Cursor(sheet, 6, 2);
  prompter.Clear();
  update->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请选择要修改的记录。")});
  EXPECT_TRUE(editors.isEmpty());

  Cursor(sheet, 4, 2);
  update->click();
  ASSERT_EQ(editors.size(), 1);
  EXPECT_EQ(editors[0]->property("Mode").toString(), "Update");
  EXPECT_EQ(editors[0]->property("FrmCaption").toString(), "修改固定资产");
  EXPECT_EQ(editors[0]->property("GDZCId").toString(), "V1");
  for (const char* name : {"cmdAdd", "cmdUpdate", "cmdDelete"}) EXPECT_FALSE(Button(window, name)->isEnabled()) << name;
  EXPECT_FALSE(window->findChild<QComboBox*>(QStringLiteral("ComboSpreadList"))->isEnabled());

  // A double click meanwhile opens no second editor; the window will not close under it.
  prompter.Clear();
  const QRect cell = sheet->visualRect(sheet->model()->index(0, 1));
  QTest::mouseDClick(sheet->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请先关闭新增固定资产窗口")});
  EXPECT_EQ(editors.size(), 1);

  // The editor closes: the buttons and the list come back.
  window->SetButtonEnabledTrue();
  EXPECT_TRUE(update->isEnabled());
  EXPECT_TRUE(window->findChild<QComboBox*>(QStringLiteral("ComboSpreadList"))->isEnabled());
  for (QWidget* editor : editors) {
    ModWindows::Unregister(editor);
    delete editor;
  }
  ModWindows::RemoveFactory(QStringLiteral("frmGDZCEdit"));
}

TEST_F(OpeningCardSheets, TheCardWindowLeavesTheOtherWindowsMaximised) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Choose(window, QStringLiteral("固定资产"));
  QMdiArea* area = main->findChild<QMdiArea*>();
  // Every window maximised before the card opens (初始数据录入 in front among them) stays so.
  QStringList before;
  for (const QMdiSubWindow* frame : area->subWindowList()) {
    if (frame->isMaximized()) before << frame->windowTitle();
  }
  ASSERT_TRUE(before.contains(QStringLiteral("初始数据录入")));
  const auto maximised = [area] {
    QStringList now;
    for (const QMdiSubWindow* frame : area->subWindowList()) {
      if (frame->isMaximized()) now << frame->windowTitle();
    }
    return now;
  };

  Button(window, "cmdAdd")->click();
  QApplication::processEvents();
  QWidget* card = ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"));
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(ModWindows::IsChild(card));
  EXPECT_EQ(area->activeSubWindow(), ModWindows::FrameOf(card)) << "the card is in front";
  EXPECT_EQ(maximised(), before) << "with the card open";
  // Over the maximised windows the card stands where the user sees it: whole in the area where it
  // fits, from its top left corner where it does not.
  const QRect view = area->viewport()->rect();
  const QRect frame = ModWindows::FrameOf(card)->geometry();
  EXPECT_TRUE(frame.width() > view.width() || (frame.left() >= 0 && frame.right() <= view.right()))
      << frame.left() << ".." << frame.right() << " in " << view.width();
  EXPECT_TRUE(frame.height() > view.height() || (frame.top() >= 0 && frame.bottom() <= view.bottom()))
      << frame.top() << ".." << frame.bottom() << " in " << view.height();
  EXPECT_GE(frame.left(), 0);
  EXPECT_GE(frame.top(), 0);
  AppWindows::Screenshot(main, QStringLiteral("frmGDZCEdit-over-frmInitialData"));

  Button(card, "cmdCancel")->click();
  QApplication::processEvents();
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), nullptr);
  EXPECT_EQ(maximised(), before) << "after the card closed";
  EXPECT_EQ(area->activeSubWindow(), ModWindows::FrameOf(window));
  EXPECT_TRUE(Button(window, "cmdAdd")->isEnabled());
}

TEST_F(OpeningCardSheets, DeleteOnTheCurrentItemSheetAsksAndSaysWhatHappened) {
  Start(QStringLiteral("2009-04-01"));
  Exec(QStringLiteral("UPDATE TBL_Account SET DTL_No = 1 WHERE ACC_Code = '1131'"));
  Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_DetailId, DTL_MasterId, DTL_AccountCode, DTL_No, DTL_DebitAmount, "
                      "DTL_CreditAmount) VALUES (11, NULL, '1131', 'B-1', 100, 0), (12, NULL, '1131', 'B-2', 0, 40)"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Choose(window, QStringLiteral("往来初始化"));
  SpreadGrid* sheet = Grid(window, "fpSpread6");
  ASSERT_TRUE(sheet->isVisible());
  ASSERT_EQ(sheet->Model().RowCount(), 2);
  QPushButton* remove = Button(window, "delCmd");
  const auto items = [] { return Value(QStringLiteral("SELECT group_concat(DTL_No) FROM TBL_Business")); };

  Cursor(sheet, 1, 2);
  prompter.Clear();
  prompter.Answer(Msg::No);
  remove->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定删除该记录吗?")});
  EXPECT_EQ(items(), "B-1,B-2");

  prompter.Clear();
  prompter.Answer(Msg::Yes);
  remove->click();
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定删除该记录吗?"), QStringLiteral("删除成功!")}));
  EXPECT_EQ(items(), "B-2");
  EXPECT_EQ(sheet->Model().Text(1, 4), "B-2") << "the sheet is rebuilt";

  // The item went meanwhile: nothing was deleted, and the window says so.
  Exec(QStringLiteral("DELETE FROM TBL_Business"));
  Cursor(sheet, 1, 2);
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  remove->click();
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定删除该记录吗?"), QStringLiteral("删除失败!")}));
}

// The opening items of the fixture. Maximised on a screen of 1440 x 900 every column of
// the 往来初始化 sheet shows whole, its heading and every cell, 贷方 the last included, with no
// scrolling; at 1000 x 667 each column is still whole at its width and the sheet scrolls to the last.
TEST_F(OpeningCardSheets, EveryColumnOfTheCurrentItemSheetShowsWholeOrTheSheetScrolls) {
  Start(QStringLiteral("2009-04-01"));
  AddCurrentItems();
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Choose(window, QStringLiteral("往来初始化"));
  SpreadGrid* sheet = Grid(window, "fpSpread6");
  const GridModel& cells = sheet->Model();
  const int last = CurrentItemColumns - 1;  // 贷方, counted from 0
  for (const QSize screen : {QSize(1440, 900), QSize(1000, 667)}) {
    SCOPED_TRACE(screen.width());
    ASSERT_TRUE(AppWindows::Resize(main, screen));
    for (int col = 1; col <= last; ++col) {
      const int width = sheet->columnWidth(col);
      EXPECT_LE(sheet->horizontalHeader()->fontMetrics().horizontalAdvance(cells.HeaderText(1, col + 1)), width) << col;
      for (int row = 1; row <= cells.RowCount(); ++row) {
        EXPECT_LE(sheet->fontMetrics().horizontalAdvance(cells.Text(row, col + 1)) + 6, width) << col << " row " << row;
      }
    }
    if (screen.width() == 1440) {
      EXPECT_FALSE(sheet->horizontalScrollBar()->isVisible());
      EXPECT_LE(sheet->columnViewportPosition(last) + sheet->columnWidth(last), sheet->viewport()->width());
    } else {
      sheet->horizontalScrollBar()->setValue(sheet->horizontalScrollBar()->maximum());
      QApplication::processEvents();
      EXPECT_GE(sheet->columnViewportPosition(last), 0);
      EXPECT_LE(sheet->columnViewportPosition(last) + sheet->columnWidth(last), sheet->viewport()->width());
    }
  }
}

}  // namespace
