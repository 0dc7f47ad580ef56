// The checks a grid runs as a cell or the grid is left, or as a cell's figure is typed, met as a
// user meets them: in real message boxes, answered by Enter and by Esc. A warning is said at most
// once for each key or click, never brings itself back, and the keys stay in the window; a dialog
// a cell opens goes with Esc and does not come back by itself.

#include <QApplication>
#include <QTest>
#include <functional>
#include <vector>

#include "app/ui/MessageTrapHands.h"
#include "app/ui/WindowRoadsFixture.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "opening/OpeningSheets.h"
#include "opening/ui/OpeningWindowFixture.h"
#include "transfers/SchemeChecks.h"
#include "vouchers/ui/frmBillNew.h"
#include "vouchers/VoucherSheet.h"

// Inside the hands' namespace, whose names they use throughout.
namespace MessageTrapHands {
namespace {

class GridMessageTraps : public WindowRoadsFixture {
 protected:
  std::function<void(const Step&)> Voucher() { return Shown(MenuChild("MenuBillNew", "frmBillNew")); }
};

struct GridCase {
  const char* name;
  std::function<void(const WindowRoadsFixture::Step&)> open;
  std::function<void(QWidget*)> prepare;
  std::vector<Act> acts;
};

using VoucherCol = VoucherSheet::Column;

TEST_F(GridMessageTraps, AGridCellLeftWithAWrongEntrySaysSoOnceForEachKeyOrClick) {
  const std::vector<GridCase> cases = {
      {"an account that does not exist, the grid left by clicks", Voucher(), {},
       {{"a click on the account cell", CellClick("WorkSheet", 1, VoucherCol::kAccountCode)},
        {"a code", Typed("9999")},
        {"a click into the attachments", ClickOn("txtAttachment"), "科目代码：9999不存在，请重新输入。"},
        {"a click into the number", ClickOn("txtNo"), "科目代码：9999不存在，请重新输入。"},
        {"Tab", Pressed(Qt::Key_Tab), "科目代码：9999不存在，请重新输入。"},
        {"Enter", Pressed(Qt::Key_Return), "科目代码：9999不存在，请重新输入。"}}},
      {"an account with sub-accounts, the grid left", Voucher(), {},
       {{"a click on the account cell", CellClick("WorkSheet", 1, VoucherCol::kAccountCode)},
        {"a code", Typed("5502")},
        {"a click into the number", ClickOn("txtNo"), "请选择最子级科目代码。"},
        {"a click on the debit", CellClick("WorkSheet", 1, VoucherCol::kDebit)},
        {"a click into the attachments", ClickOn("txtAttachment"), "请选择最子级科目代码。"}}},
      {"an amount with a third decimal", Voucher(), {},
       {{"a click on the account cell", CellClick("WorkSheet", 1, VoucherCol::kAccountCode)},
        {"a code", Typed("1001")},
        {"Enter", Pressed(Qt::Key_Return)},
        {"a click on the debit", CellClick("WorkSheet", 1, VoucherCol::kDebit)},
        {"a figure", Typed("1.23")},
        {"a third decimal", Typed("4"), "输入的数字最多只能有2位小数。"},
        {"a click on the credit", CellClick("WorkSheet", 1, VoucherCol::kCredit)},
        {"a click into the attachments", ClickOn("txtAttachment")}}},
      {"a line kept by department, its detail opened by Enter on its button and sent away", Voucher(),
       [](QWidget* window) {
         VoucherSheet::SetLineAccount(static_cast<frmBillNew*>(window)->Sheet(), 1, QStringLiteral("550204"), false);
       },
       {{"a click on the debit", CellClick("WorkSheet", 1, VoucherCol::kDebit)},
        {"a figure", Typed("5")},
        {"Enter", Pressed(Qt::Key_Return)},
        {"Enter on the credit", Pressed(Qt::Key_Return)},
        {"Enter on the button", Pressed(Qt::Key_Return), "", "frmAssistantCheck"},
        {"a click on the explanation", CellClick("WorkSheet", 1, VoucherCol::kExplanation)},
        {"a click into the number", ClickOn("txtNo")},
        {"a click on the debit", CellClick("WorkSheet", 1, VoucherCol::kDebit)},
        {"Tab", Pressed(Qt::Key_Tab)}}},
      {"a line's account retyped to one kept in dollars: said, its detail opened and sent away", Voucher(),
       [](QWidget*) { KeepInDollars(); },
       {{"a click on the account cell", CellClick("WorkSheet", 1, VoucherCol::kAccountCode)},
        {"a code", Typed("1001")},
        {"Enter", Pressed(Qt::Key_Return)},
        {"a figure", Typed("300")},
        {"Enter", Pressed(Qt::Key_Return)},
        {"a click on the account cell", CellClick("WorkSheet", 1, VoucherCol::kAccountCode)},
        {"the dollar account's code", Typed("1002")},
        {"Enter", Pressed(Qt::Key_Return), "科目银行存款按外币核算，请输入外币金额。", "frmAssistantCheck"},
        {"a click into the number", ClickOn("txtNo")},
        {"a click on the debit", CellClick("WorkSheet", 1, VoucherCol::kDebit)},
        {"a digit", Typed("5"), "", "frmAssistantCheck"},
        {"a click on the explanation", CellClick("WorkSheet", 1, VoucherCol::kExplanation)}}},
      {"a scheme line whose account does not exist", SchemeEditor(), {},
       {{"a click on the account cell", CellClick("fpSpread1", 1, SchemeChecks::Col::kAccount)},
        {"a code", Typed("9999")},
        {"a click on the next line", CellClick("fpSpread1", 2, SchemeChecks::Col::kAccount), "9999不是有效的科目。"},
        {"a click on the next line again", CellClick("fpSpread1", 2, SchemeChecks::Col::kAccount),
         "9999不是有效的科目。"}}},
      {"a scheme line left unfinished", SchemeEditor(), {},
       {{"a click on the account cell", CellClick("fpSpread1", 1, SchemeChecks::Col::kAccount)},
        {"a code", Typed("1001")},
        {"a click on the next line", CellClick("fpSpread1", 2, SchemeChecks::Col::kAccount), "请输入摘要。"},
        {"a click on the next line again", CellClick("fpSpread1", 2, SchemeChecks::Col::kAccount), "请输入摘要。"},
        {"a click on the explanation", CellClick("fpSpread1", 1, SchemeChecks::Col::kExplanation)},
        {"an explanation", Typed("x")},
        {"a click on the next line", CellClick("fpSpread1", 2, SchemeChecks::Col::kAccount), "请选择转账方式。"},
        {"Enter", Pressed(Qt::Key_Return)},
        {"Tab", Pressed(Qt::Key_Tab)}}},
  };
  for (const GridCase& c : cases) {
    for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
      SCOPED_TRACE(std::string(c.name) + ", answered by " + KeyName(answer));
      c.open([&](QWidget* window) {
        if (c.prepare) c.prepare(window);
        RunActs(window, c.acts, answer, prompter);
        if (auto* bill = qobject_cast<frmBillNew*>(window)) bill->SetIsChanged(false);
        prompter.Answer(Msg::Yes);
      });
      prompter.ClearAnswers();
      MainWindowAfresh();
    }
  }
}

class OpeningGridMessageTraps : public OpeningWindowFixture {
 protected:
  // A click on the opening figure of the account's row.
  static std::function<void(QWidget*)> OpeningOf(const char* code) {
    return [code](QWidget* window) {
      SpreadGrid* grid = GridOf(window, "fpSpread1");
      const int row = RowOf(grid->Model(), QString::fromLatin1(code));
      ASSERT_GT(row, 0) << code;
      ClickCell(grid, row, Opening::AmountCol::Opening);
    };
  }
};

// The openings' first sheet: a third decimal, rows left by Enter, Down, clicks and another control,
// and a store that refuses every row for a while. Each says what is wrong once for each key or
// click; the figures wait on screen and the user goes on once the store takes them.
TEST_F(OpeningGridMessageTraps, AnOpeningsCellSaysWhatIsWrongOnceForEachKeyOrClick) {
  Start(QStringLiteral("2009-04-01"));
  // Another control of the window, its list closed again.
  const auto toSheetList = [](QWidget* window) {
    ClickInto(Named(window, "ComboSpreadList"));
    Press(Qt::Key_Escape);
  };
  for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
  SCOPED_TRACE(KeyName(answer));
  // Each round types a figure of its own, which the bank's row did not hold.
  const char* const bank = answer == Qt::Key_Return ? "640" : "650";
  const std::vector<Act> acts = {
      {"a click on the cash's opening", OpeningOf("1001")},
      {"a figure", Typed("1.23")},
      {"a third decimal", Typed("4"), "输入的数字最多只能有2位小数。"},
      {"Enter", Pressed(Qt::Key_Return)},
      {"the store refuses from now on",
       [](QWidget*) {
         Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TBL_Rest BEGIN SELECT RAISE(ABORT, 'refused'); END"));
         Exec(QStringLiteral("CREATE TRIGGER refuseNew BEFORE INSERT ON TBL_Rest BEGIN SELECT RAISE(ABORT, 'refused'); END"));
       }},
      {"a click on the bank's opening", OpeningOf("100201")},
      {"a figure", Typed(bank)},
      {"Down", Pressed(Qt::Key_Down), "保存出错！"},
      {"Enter", Pressed(Qt::Key_Return), "保存出错！"},
      {"a click on the cash's opening", OpeningOf("1001"), "保存出错！"},
      {"a click on the sheet list", toSheetList, "保存出错！"},
      {"a click on the bank's opening", OpeningOf("100201")},
      {"the store takes figures again",
       [](QWidget*) {
         Exec(QStringLiteral("DROP TRIGGER refuse"));
         Exec(QStringLiteral("DROP TRIGGER refuseNew"));
       }},
      {"Down", Pressed(Qt::Key_Down)},
      {"a click on the sheet list, the figures taken", toSheetList},
  };
    frmInitialData* window = OpenFromPage();
    ASSERT_NE(window, nullptr);
    RunActs(window, acts, answer, prompter);
    EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3), QString::fromLatin1(bank));
    EXPECT_TRUE(ModWindows::Unload(window));
  }
}

// The per-item window of an account kept by items (rows: 往来单位小计, C1, C2, 部门小计, D1): a third
// decimal, rows left by Enter and clicks, F3 with the items out of balance (said as it closes).
TEST_F(OpeningGridMessageTraps, ThePerItemWindowSaysWhatIsWrongOnceForEachKeyOrClick) {
  Start(QStringLiteral("2009-04-01"));
  // 113101 under 1131, kept by parties and departments.
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ, ACC_FZHS) VALUES "
                      "('113101', '货款', 2, 1, 'RMB', '1100')"));
  Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司'), ('C2', '乙公司')"));
  Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '销售部')"));
  constexpr int kDebit = 6;  // the opening figure's column
  const std::vector<Act> acts = {
      {"a click on the first party's opening", CellClick("spdCheckAccountBalance", 2, kDebit)},
      {"a figure", Typed("1.23")},
      {"a third decimal", Typed("4"), "输入的数字最多只能有2位小数。"},
      {"Enter", Pressed(Qt::Key_Return)},
      {"a click on the department's opening", CellClick("spdCheckAccountBalance", 5, kDebit)},
      {"a figure", Typed("5")},
      {"a click on the second party's opening", CellClick("spdCheckAccountBalance", 3, kDebit)},
      {"F3", Pressed(Qt::Key_F3), "保存成功。"},
      {"a click on the first party's opening", CellClick("spdCheckAccountBalance", 2, kDebit)},
  };
  for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(KeyName(answer));
    frmInitialData* window = OpenFromPage();
    ASSERT_NE(window, nullptr);
    OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
      RunActs(items, acts, answer, prompter);
    });
    EXPECT_TRUE(ModWindows::Unload(window));
  }
}

}  // namespace
}  // namespace MessageTrapHands
