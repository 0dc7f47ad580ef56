// Pictures of the initialisation page and of the opening-balance window with a few figures,
// saved when QUORVANE_SCREENSHOTS names a folder. They are for looking at, not assertions.

#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "OpeningWindowFixture.h"
#include "data/Messages.h"
#include "platform/ui/QtPrompter.h"
#include "assets/GLInfo.h"
#include "opening/ui/frmInitialSelect.h"

namespace {

class OpeningScreenshots : public OpeningWindowFixture {};

TEST_F(OpeningScreenshots, PageAndSheets) {
  Start(QStringLiteral("2009-04-01"));
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1280, 800)));
  Shot(main, QStringLiteral("opening-page"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  const struct {
    const char* code;
    int col;
    const char* figure;
  } figures[] = {{"1001", 7, "1500"}, {"100201", 7, "86000"}, {"100201", 4, "12000"}, {"3101", 7, "87500"}, {"3101", 5, "12000"}};
  for (const auto& f : figures) {
    Cursor(grid, RowOf(grid->Model(), QString::fromLatin1(f.code)), f.col);
    Type(QString::fromLatin1(f.figure));
  }
  Cursor(grid, RowOf(grid->Model(), QStringLiteral("1009")), 7);
  grid->scrollToTop();
  QApplication::processEvents();
  Shot(main, QStringLiteral("opening-amount-sheet"));
  Choose(window, QStringLiteral("美元"));
  Shot(main, QStringLiteral("opening-foreign-sheet"));
  Choose(window, QStringLiteral("-试算平衡表-"));
  Shot(main, QStringLiteral("opening-trial-balance"));
  SUCCEED();
}

TEST_F(OpeningScreenshots, CardAndItemSheetsAndTheMethodDialog) {
  Start(QStringLiteral("2009-04-01"));
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1280, 800)));
  Exec(QStringLiteral("UPDATE TBL_Account SET DTL_No = 1 WHERE ACC_Code = '1131'"));
  Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司')"));
  Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_AccountCode, DTL_No, DTL_Explanation, DTL_Date, "
                      "DTL_CustomerID, DTL_DebitAmount, DTL_CreditAmount) VALUES "
                      "(NULL, '1131', 'XS-0301', '三月销货', '2009-03-01', 'C1', 11700, 0), "
                      "(NULL, '1131', 'XS-0315', '预收', '2009-03-15', 'C9', 0, 2000)"));
  const struct {
    const char* id;
    const char* name;
    int type;
    double cost, depreciation;
  } cards[] = {{"F001", "办公楼", 1, 1200000, 240000}, {"F002", "仓库", 1, 350000, 52500}, {"J001", "数控车床", 2, 86000, 12900}};
  const int firstCategory = Value(QStringLiteral("SELECT min(KND_ID) FROM TBL_Kind WHERE KND_Index = 2")).toInt();
  for (const auto& c : cards) {
    ClsGLInfo card;
    card.GDZCId = QString::fromLatin1(c.id);
    card.GDZCName = QString::fromUtf8(c.name);
    card.GDZCType = firstCategory + c.type - 1;
    card.GDZCAccCode = QStringLiteral("1501");
    card.LJZJAccCode = QStringLiteral("1502");
    card.GDZCAmountNC = card.GDZCAmountQC = c.cost;
    card.LJZJAmountNC = c.depreciation;
    card.LJZJAmountAdd = c.depreciation / 20;
    card.LJZJAmountQC = c.depreciation + c.depreciation / 20;
    ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  }
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Cursor(Grid(window, "fpSpread1"), RowOf(Grid(window, "fpSpread1")->Model(), QStringLiteral("1501")), 2);
  Shot(main, QStringLiteral("opening-amount-sheet-assets"));
  Choose(window, QStringLiteral("固定资产"));
  Shot(main, QStringLiteral("opening-asset-sheet"));
  Choose(window, QStringLiteral("往来初始化"));
  Shot(main, QStringLiteral("opening-current-items"));
  window->close();
  QApplication::processEvents();
  frmInitialSelect select(main);
  select.show();
  QApplication::processEvents();
  Shot(&select, QStringLiteral("opening-method-dialog"));
  SUCCEED();
}

// The summarise told done over the sheet, with no wait box left behind the message.
TEST_F(OpeningScreenshots, TheSaveToldWithoutTheWaitBox) {
  Start(QStringLiteral("2009-04-01"));
  main->setGeometry(main->screen()->availableGeometry());
  QApplication::processEvents();
  const QString size = QString::number(main->width()) + QLatin1Char('x') + QString::number(main->height());
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  TypeInto(window, QStringLiteral("1001"), 7, QStringLiteral("1500"));
  Key(Qt::Key_Down);
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  bool waitBoxShown = true;
  QTimer::singleShot(300, qApp, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    const QWidget* wait = ModWindows::FindLoaded(QStringLiteral("frmLoading"));
    waitBoxShown = wait && wait->isVisible();
    Shot(box, QStringLiteral("opening-saved-") + size);
    box->buttons().first()->click();
  });
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
  Platform::InstallPrompter(&prompter);
  EXPECT_FALSE(waitBoxShown);
}

// The sheets mended for a new user, at the size of the screen the test runs on (1440 x 900 and
// 1000 x 667 under Xvfb): the roll-up of a two-sided parent, the quantity sheet, the current items
// with their amounts, and the per-item window.
TEST_F(OpeningScreenshots, SheetsAtTheScreensSize) {
  Start(QStringLiteral("2009-04-01"));
  // Without a window manager nothing maximises the window: it takes the screen itself.
  main->setGeometry(main->screen()->availableGeometry());
  QApplication::processEvents();
  const QString size = QString::number(main->width()) + QLatin1Char('x') + QString::number(main->height());
  AddCurrentItems();
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Choose(window, QStringLiteral("-数量-"));
  Cursor(Grid(window, "fpSpread3"), 1, 10);
  Type(QStringLiteral("100"));
  Key(Qt::Key_Return);
  QApplication::processEvents();
  Shot(main, QStringLiteral("opening-quantity-") + size);
  Choose(window, QStringLiteral("人民币"));
  TypeInto(window, QStringLiteral("21710104"), 7, QStringLiteral("1200"));
  Key(Qt::Key_Down);
  TypeInto(window, QStringLiteral("21710105"), 7, QStringLiteral("5000"));
  Key(Qt::Key_Down);
  Shot(main, QStringLiteral("opening-two-sided-parent-") + size);
  // The refusal of 结束初始化 with its totals and the cards' line, as the message box shows it.
  QTimer::singleShot(200, [size] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      Shot(box, QStringLiteral("opening-end-refusal-") + size);
      box->close();
    }
  });
  Platform::QtPrompter().Show(
      QStringLiteral("初始余额试算表不平衡，不能结束初始化。\n期初余额：借方合计 800.00，贷方合计 1,800.00，差额 1,000.00。\n"
                     "固定资产卡片在最近一次汇总之后修改过，请在初始数据录入中汇总，以更新1501、1502科目的初始余额。"),
      Msg::Information, QStringLiteral("提示信息"));
  Choose(window, QStringLiteral("往来初始化"));
  Shot(main, QStringLiteral("opening-current-items-") + size);
  SpreadGrid* items = Grid(window, "fpSpread6");
  items->horizontalScrollBar()->setValue(items->horizontalScrollBar()->maximum());
  QApplication::processEvents();
  Shot(main, QStringLiteral("opening-current-items-scrolled-") + size);
  SUCCEED();
}

// An account whose total was typed before it was kept by items, at the size of the screen: the
// warning over the first sheet and beside the 美元 sheet's rate, the per-item window with parties
// that add up to less, the question before their sums replace the total, and the refusal of
// 结束初始化 naming the account.
TEST_F(OpeningScreenshots, ItemsOutAtTheScreensSize) {
  Start(QStringLiteral("2009-04-01"));
  main->setGeometry(main->screen()->availableGeometry());
  QApplication::processEvents();
  const QString size = QString::number(main->width()) + QLatin1Char('x') + QString::number(main->height());
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_BZ = 'USD', ACC_WBHS = 2, ACC_FZHS = '1000' WHERE ACC_Code = '1131'"));
  Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司'), ('C2', '乙公司')"));
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQC, RST_DebitAmountQM, "
                      "RST_CurrencyDebitQC, RST_CurrencyDebitQM) VALUES ('1131', 3, 14000, 14000, 2000, 2000)"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Shot(main, QStringLiteral("opening-items-out-first-") + size);
  Choose(window, QStringLiteral("美元"));
  Shot(main, QStringLiteral("opening-items-out-dollars-") + size);
  // A real message box, grabbed as it shows and closed.
  const auto box = [](const QString& text, int style, const QString& name) {
    QTimer::singleShot(200, [name] {
      if (QWidget* shown = QApplication::activeModalWidget()) {
        Shot(shown, name);
        shown->close();
      }
    });
    Platform::QtPrompter().Show(text, style, QStringLiteral("提示信息"));
  };
  prompter.Answer(Msg::OK);
  prompter.Answer(Msg::No);
  OpenItems(
      window, QStringLiteral("1131"),
      [&](frmCheckAccountBalance* items) {
        SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
        TypeAt(sheet, 2, 6, QStringLiteral("6900"));
        TypeAt(sheet, 2, 9, QStringLiteral("1000"));
        TypeAt(sheet, 3, 6, QStringLiteral("6900"));
        TypeAt(sheet, 3, 9, QStringLiteral("1000"));
        Shot(items, QStringLiteral("opening-items-typed-") + size);
        Key(Qt::Key_F3);
        box(QStringLiteral("科目1131的期初余额与下设核算项目的合计不同，是否以核算项目合计替换？"),
            Msg::YesNo + Msg::Question, QStringLiteral("opening-items-question-") + size);
        QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
      },
      "fpSpread2");
  Shot(main, QStringLiteral("opening-items-kept-") + size);
  box(QStringLiteral("当前科目下设的核算项目数据不平衡!不能结束初始化!\n科目1131下设的核算项目数据不平衡!"),
      Msg::Information, QStringLiteral("opening-items-refusal-") + size);
  SUCCEED();
}

}  // namespace
