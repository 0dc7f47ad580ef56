// The per-item window over the opening sheet: a double click on an account kept by items opens it,
// its save writes the items, and closing hands the subtotal (or the imbalance) back to the sheet.

#include <QTimer>

#include "OpeningWindowFixture.h"
#include "opening/ui/frmCheckAccountBalance.h"

namespace {

class PerItemWindow : public OpeningWindowFixture {
 protected:
  // 113101 under 1131, kept by parties and departments.
  void SetUp() override {
    OpeningWindowFixture::SetUp();
    Start(QStringLiteral("2009-04-01"));
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ, ACC_FZHS) VALUES "
                        "('113101', '货款', 2, 1, 'RMB', '1100')"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司'), ('C2', '乙公司')"));
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '销售部')"));
  }

  // Types into the window's grid as the user would.
  static void TypeAt(SpreadGrid* grid, int row, int col, const QString& text) {
    Cursor(grid, row, col);
    Type(text);
    Key(Qt::Key_Return);
  }

  // Double-clicks the account's row; `inside` runs while the per-item window is up.
  void OpenItems(frmInitialData* window, const QString& code, const std::function<void(frmCheckAccountBalance*)>& inside,
                 const char* gridName = "fpSpread1") {
    SpreadGrid* grid = Grid(window, gridName);
    const int row = RowOf(grid->Model(), code);
    ASSERT_GT(row, 0);
    bool ran = false;
    // The wait box shown while the window loads runs events too: act once the window is up.
    auto* poll = new QTimer(window);
    int tries = 0;
    QObject::connect(poll, &QTimer::timeout, window, [&, poll] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* items = qobject_cast<frmCheckAccountBalance*>(modal);
      if (!items && ++tries < 200) return;
      poll->stop();
      poll->deleteLater();
      ran = true;
      if (items) {
        inside(items);
      } else {
        ADD_FAILURE() << "the per-item window did not open";
      }
      // Whatever a failed check left behind, the modal window must go or the test hangs.
      if (modal && modal->isVisible()) {
        if (items && !items->IsSaved()) prompter.Answer(Msg::Yes);
        modal->close();
      }
    });
    poll->start(10);
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ran) << "the double click opened nothing";
    if (!ran) poll->stop();
  }
};

TEST_F(PerItemWindow, SaveAndCloseReachTheSheetRowAndItsParent) {
  struct Case {
    const char* name;
    const char* party;
    const char* department;
    QString rowShown;
    QString parentShown;
    QStringList messages;
    QString warning;
  } cases[] = {
      {"agreeing", "300", "300", "300.00", "300.00", {"保存成功。"}, QString()},
      {"disagreeing", "300", "120", "", "", {"保存成功。", "当前科目下设的核算项目数据不平衡!"},
       QStringLiteral("科目113101下设的核算项目数据不平衡!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmInitialData* window = OpenFromPage();
    ASSERT_NE(window, nullptr);
    prompter.Clear();
    OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
      SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
      ASSERT_NE(sheet, nullptr);
      const GridModel& cells = sheet->Model();
      EXPECT_EQ(items->findChild<QLabel*>(QStringLiteral("lblAccount"))->text().trimmed(),
                QStringLiteral("科目:(113101)应收账款 - 货款"));
      // Rows: 往来单位小计, C1, C2, 部门小计, D1.
      ASSERT_EQ(cells.RowCount(), 5);
      TypeAt(sheet, 2, 6, QString::fromLatin1(c.party));
      // Enter went on to the next figure, the next item's debit, ready for typing.
      EXPECT_EQ(sheet->CurrentRow(), 3);
      EXPECT_EQ(sheet->CurrentColumn(), 4);
      EXPECT_TRUE(sheet->IsEditing());
      TypeAt(sheet, 5, 6, QString::fromLatin1(c.department));
      EXPECT_EQ(cells.Text(1, 6), QString::fromLatin1(c.party) + QStringLiteral(".00"));
      EXPECT_EQ(cells.Text(2, 3), QString::fromLatin1(c.party) + QStringLiteral(".00"));
      Shot(items, QStringLiteral("opening-per-item-") + QString::fromLatin1(c.name));
      Key(Qt::Key_F3);
      EXPECT_TRUE(items->IsSaved());
      QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    });
    EXPECT_EQ(prompter.Texts(), c.messages);
    const GridModel& cells = Grid(window, "fpSpread1")->Model();
    EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("113101")), 7), c.rowShown);
    EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("1131")), 7), c.parentShown);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("LabelInfo"))->text().contains(c.warning.isEmpty() ? "~" : c.warning),
              !c.warning.isEmpty());
    EXPECT_EQ(window->property("StrInfo").toString(), c.warning);
    EXPECT_FALSE(window->property("isfrmcheckAccountBalanceOpen").toBool());
    // The items are stored at the opening period; the sheet row was stored at once.
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DISTINCT CSR_Range) FROM TBL_FZHSRest")), QStringLiteral("3"));
    EXPECT_EQ(Value(QStringLiteral("SELECT CSR_DebitAmountQM FROM TBL_FZHSRest WHERE CSR_HSId = 'C1'")).toDouble(), 300);
    EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("113101"), 3).toDouble(),
              c.rowShown.isEmpty() ? 0 : 300);
    window->close();
    QApplication::processEvents();
    Exec(QStringLiteral("DELETE FROM TBL_FZHSRest"));
    Exec(QStringLiteral("DELETE FROM TBL_Rest"));
  }
}

// A dollar receivable kept by parties is listed on the dollar sheet, not the first one: a double
// click there opens its items, each party's dollars typed beside its base opening (booked at the
// party's own rates, not the sheet's). The window stores both, and hands the dollar sheet the
// account's base figures and its dollars.
TEST_F(PerItemWindow, AForeignAccountsItemsAreTypedOnItsCurrencysSheet) {
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ, ACC_WBHS, ACC_FZHS) VALUES "
                      "('113102', '美元货款', 2, 1, 'USD', 2, '1000')"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(RowOf(Grid(window, "fpSpread1")->Model(), QStringLiteral("113102")), 0);
  Choose(window, QStringLiteral("美元"));
  prompter.Clear();
  OpenItems(
      window, QStringLiteral("113102"),
      [&](frmCheckAccountBalance* items) {
        SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
        ASSERT_NE(sheet, nullptr);
        const GridModel& cells = sheet->Model();
        // Rows: 往来单位小计, C1, C2; the dollars beside the base opening.
        ASSERT_EQ(cells.RowCount(), 3);
        EXPECT_EQ(cells.HeaderText(1, 6), QStringLiteral("本位币期初余额"));
        EXPECT_EQ(cells.HeaderText(1, 9), QStringLiteral("原币期初余额"));
        EXPECT_FALSE(cells.IsColumnHidden(9));
        // C1 1,000 dollars booked at 6.86, C2 1,000 at 7.14.
        TypeAt(sheet, 2, 6, QStringLiteral("6860"));
        TypeAt(sheet, 2, 9, QStringLiteral("1000"));
        TypeAt(sheet, 3, 6, QStringLiteral("7140"));
        TypeAt(sheet, 3, 9, QStringLiteral("1000"));
        EXPECT_EQ(cells.Text(1, 6), QStringLiteral("14,000.00"));
        EXPECT_EQ(cells.Text(1, 9), QStringLiteral("2,000.00"));
        Shot(items, QStringLiteral("opening-per-item-foreign"));
        Key(Qt::Key_F3);
        EXPECT_TRUE(items->IsSaved());
        QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
      },
      "fpSpread2");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
  const GridModel& dollars = Grid(window, "fpSpread2")->Model();
  const int row = RowOf(dollars, QStringLiteral("113102"));
  // 原币年初余额, 本位币年初余额, 原币期初余额, 本位币期初余额 of the account's row.
  EXPECT_EQ((QStringList{dollars.Text(row, 3), dollars.Text(row, 4), dollars.Text(row, 10), dollars.Text(row, 11)}),
            (QStringList{"2,000.00", "14,000.00", "2,000.00", "14,000.00"}));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(CSC_HSId || '=' || CSC_CurrencyDebit, ' ') FROM "
                                 "(SELECT * FROM TBL_FZHSCurrency ORDER BY CSC_HSId)")),
            QStringLiteral("C1=1000.0 C2=1000.0"));
  EXPECT_EQ(Stored(QStringLiteral("RST_CurrencyDebitQM || ' ' || RST_DebitAmountQM"), QStringLiteral("113102"), 3),
            QStringLiteral("2000.0 14000.0"));
  Shot(window, QStringLiteral("opening-dollar-sheet-items"));
  window->close();
  QApplication::processEvents();
}

// Esc after a figure typed in the next item's editor gives back its figure and the subtotal; the
// items stay as saved, so the second Esc closes the window without asking.
TEST_F(PerItemWindow, EscGivesBackTheTypedFigureAndTheNextEscClosesWithoutAsking) {
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  prompter.Clear();
  OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
    SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
    const GridModel& cells = sheet->Model();
    TypeAt(sheet, 2, 6, QStringLiteral("300"));
    Key(Qt::Key_F3);
    ASSERT_TRUE(items->IsSaved());
    const int row = sheet->CurrentRow();
    const int col = sheet->CurrentColumn();
    const QStringList before{cells.Text(row, col), cells.Text(row, 6), cells.Text(1, col), cells.Text(1, 6)};
    Type(QStringLiteral("9"));
    ASSERT_NE(cells.Text(1, col), before[2]);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(sheet->IsEditing());
    EXPECT_TRUE(items->isVisible());
    EXPECT_EQ((QStringList{cells.Text(row, col), cells.Text(row, 6), cells.Text(1, col), cells.Text(1, 6)}), before);
    EXPECT_TRUE(items->IsSaved());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(items->isVisible());
  });
  // Closing tells of the items as saved (the departments hold nothing yet) and asks nothing.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("保存成功。"), QStringLiteral("当前科目下设的核算项目数据不平衡!")}));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(CSR_HSId || '=' || CAST(CSR_DebitAmountQM AS INTEGER)) FROM TBL_FZHSRest "
                                 "WHERE CSR_DebitAmountQM <> 0")),
            QStringLiteral("C1=300"));
}

TEST_F(PerItemWindow, ClosingUnsavedAsksAndNoKeepsTheWindowWithItsFigures) {
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  prompter.Answer(Msg::No);
  prompter.Answer(Msg::Yes);
  OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
    SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
    TypeAt(sheet, 2, 6, QStringLiteral("50"));
    items->close();
    EXPECT_TRUE(items->isVisible());
    EXPECT_EQ(sheet->Model().Text(2, 6), QStringLiteral("50.00"));
    items->close();  // Yes: leaves without saving; the row takes the stored items, none
  });
  const QString question =
      QStringLiteral("输入的数据没有保存,是否要退出?\n注: 选择“是”将强行退出而不保存刚才输入的数据！");
  EXPECT_EQ(prompter.Texts(), (QStringList{question, question}));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest")), QStringLiteral("0"));
  const GridModel& cells = Grid(window, "fpSpread1")->Model();
  EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("113101")), 7), QString());
}

// 113301 is kept by departments. D1 800 and D2 500 are saved (F3); then D1 is changed to 900, Esc
// twice and 是 to the question: the items keep 800 and 500, and the row and its parent 1133 show
// and hold what the stored items give, 800 + 500 = 1,300.00, not the figure left unsaved nor nothing.
TEST_F(PerItemWindow, LeavingWithoutSavingLeavesTheRowAsTheStoredItemsGiveIt) {
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ, ACC_FZHS) VALUES "
                      "('113301', '备用金', 2, 1, 'RMB', '0100')"));
  Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D2', '行政部')"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  prompter.Clear();
  prompter.Answer(Msg::OK);  // 保存成功。
  prompter.Answer(Msg::Yes);
  // Rows: 部门小计, D1, D2.
  OpenItems(window, QStringLiteral("113301"), [&](frmCheckAccountBalance* items) {
    SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
    ASSERT_EQ(sheet->Model().RowCount(), 3);
    TypeAt(sheet, 2, 6, QStringLiteral("800"));
    TypeAt(sheet, 3, 6, QStringLiteral("500"));
    Key(Qt::Key_F3);
    ASSERT_TRUE(items->IsSaved());
    TypeAt(sheet, 2, 6, QStringLiteral("900"));
    ASSERT_FALSE(items->IsSaved());
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(items->isVisible());
  });
  EXPECT_EQ(prompter.Texts(),
            (QStringList{QStringLiteral("保存成功。"),
                         QStringLiteral("输入的数据没有保存,是否要退出?\n注: 选择“是”将强行退出而不保存刚才输入的数据！")}));
  EXPECT_EQ(Value(QStringLiteral("SELECT sum(CSR_DebitAmountQM) FROM TBL_FZHSRest WHERE CSR_AccCode = '113301'")).toDouble(),
            1300);
  const GridModel& cells = Grid(window, "fpSpread1")->Model();
  EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("113301")), 7), QStringLiteral("1,300.00"));
  EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("1133")), 7), QStringLiteral("1,300.00"));
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("113301"), 3).toDouble(), 1300);
  window->close();
  QApplication::processEvents();
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("113301"), 3).toDouble(), 1300);
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1133"), 3).toDouble(), 1300);
}

TEST_F(PerItemWindow, ASaveTheDatabaseRefusesWritesNoItemAndSaysSo) {
  Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBL_FZHSRest WHEN NEW.CSR_HSId = 'D1' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
    SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
    TypeAt(sheet, 2, 6, QStringLiteral("50"));
    EXPECT_FALSE(items->cmdSave_Click());
    EXPECT_FALSE(items->IsSaved());
  });
  ASSERT_FALSE(prompter.Texts().isEmpty());
  EXPECT_EQ(prompter.Texts().first(), QStringLiteral("保存数据出错!"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest")), QStringLiteral("0"));
}

// Items that could not be read are no figures: the window hands nothing back and the account's
// row keeps what it had.
TEST_F(PerItemWindow, ItemsThatCouldNotBeReadLeaveTheAccountsRowAlone) {
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQC, RST_DebitAmountQM) "
                      "VALUES ('113101', 3, 300, 300)"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  const GridModel& cells = Grid(window, "fpSpread1")->Model();
  ASSERT_EQ(cells.Text(RowOf(cells, QStringLiteral("113101")), 7), QStringLiteral("300.00"));
  Exec(QStringLiteral("ALTER TABLE TBL_FZHSRest RENAME TO TBL_FZHSRest_gone"));
  prompter.Clear();
  OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
    EXPECT_EQ(items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"))->Model().RowCount(), 0);
    EXPECT_FALSE(items->findChild<QPushButton*>(QStringLiteral("cmdSave"))->isEnabled());
    // To the window itself: with its save button off, nothing in it need hold the focus.
    QTest::keyClick(items, Qt::Key_F3);
    QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
  });
  Exec(QStringLiteral("ALTER TABLE TBL_FZHSRest_gone RENAME TO TBL_FZHSRest"));
  ASSERT_FALSE(prompter.Texts().isEmpty());
  EXPECT_EQ(prompter.Texts().first(), QStringLiteral("核算项目余额程序发生内部错误！"));
  EXPECT_FALSE(prompter.Texts().contains(QStringLiteral("保存成功。")));
  EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("113101")), 7), QStringLiteral("300.00"));
  EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("1131")), 7), QStringLiteral("300.00"));
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("113101"), 3).toDouble(), 300);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest")), QStringLiteral("0"));
}

}  // namespace
