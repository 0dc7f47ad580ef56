/*
 * Prepares a database and a voucher grid on which the line-detail state can be opened, changed and
 * confirmed. SetUp works in a fixed order: the program folder, the set opened in it, the rows the
 * tests count on, then the grid and the target pointing at it. A test fills row 1, opens a State
 * on the target and, after confirming, reads the row back as joined text. The grid and the target
 * last for the whole test, so a test looping over cases must reset what it changed.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

#include "data/Database.h"
#include "report/GridModel.h"
#include "support/OpenSet.h"
#include "support/TempProgramFolder.h"
#include "vouchers/LineDetailState.h"

// A set open as the current set (base currency RMB) with accounts of every kind of line detail,
// a few items and currencies, and a voucher grid of two lines.
class LineDetailFixture : public TempProgramFolder {
 protected:
  // A fatal failure in here keeps GoogleTest from running the test body.
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
    // The set's own accounts go, so the codes below are the complete chart and a code such as 9999
    // is sure to be unknown.
    Exec(QStringLiteral("DELETE FROM TBL_Account"));
    // code, name, foreign-currency mode, currency, quantity, item flags, business number
    const struct {
      const char* code;
      const char* name;
      // 3 keeps no foreign amounts. 1 and 2 both do, provided the currency is neither empty nor
      // the base currency.
      int mode;
      const char* currency;
      int quantity;
      // Four flags, the first for the party: "1000" asks for a party alone, "1111" for party,
      // department, clerk and project.
      const char* items;
      int business;
    } accounts[] = {
        {"1002", "美元存款", 1, "USD", 0, "0000", 0},
        {"1003", "不核算外币", 3, "USD", 0, "0000", 0},
        {"1004", "人民币存款", 1, "RMB", 0, "0000", 0},
        {"1005", "无币种", 2, "", 0, "0000", 0},
        {"1006", "欧元存款", 2, "EUR", 0, "0000", 0},
        {"1007", "英镑存款", 1, "GBP", 0, "0000", 0},
        {"1122", "应收账款", 3, "RMB", 0, "1000", 1},
        {"1221", "其他应收款", 3, "RMB", 0, "1000", 0},
        {"1243", "库存商品", 3, "RMB", 1, "0000", 0},
        {"1405", "进口材料", 1, "USD", 1, "0000", 0},
        {"5001", "生产成本", 3, "RMB", 0, "1111", 0},
    };
    for (const auto& a : accounts) {
      Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_WBHS, ACC_BZ, ACC_Quantity, ACC_FZHS, "
                          "DTL_No) VALUES (?, ?, ?, ?, ?, ?, ?)"),
           {QString::fromLatin1(a.code), QString::fromUtf8(a.name), a.mode, QString::fromLatin1(a.currency),
            a.quantity, QString::fromLatin1(a.items), a.business});
    }
    // GBP gets no rate here, which makes 1007 the account for the missing-rate cases. The blank
    // after 欧元 is deliberate: the label must show the name trimmed.
    Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES "
                        "('USD', '美元', '2009-01-01', 6.8), ('EUR', '欧元 ', '2009-01-01', 7.5)"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('K1', '1', '客户:甲'), "
                        "('K2', '1', '客户:乙')"));
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('01', '财务部')"));
    Exec(QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name) VALUES ('C1', '张三')"));
    Exec(QStringLiteral("INSERT INTO TBL_Project (PRJ_Id, PRJ_Name) VALUES ('P1', '新厂房')"));
    // Column 21 holds the business number, the last column the tests use.
    grid.SetColumnCount(21);
    grid.SetRowCount(2);
    target.worksheet = &grid;
    target.currentRow = 1;
    target.currentCol = 4;
  }

  // A negative result is a failure; 0 affected rows are fine, as when an empty table is cleared.
  // The ASSERT returns from this function alone, so the caller carries on after a failed
  // statement.
  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }

  // Row 1 as the given cells (column, text), everything else empty.
  void Line(std::initializer_list<std::pair<int, const char*>> cells) {
    grid.ClearText({1, 1, 2, 21});
    for (const auto& [col, text] : cells) grid.SetText(1, col, QString::fromUtf8(text));
  }

  // An item of the current-account ledger.
  static void AddItem(const QString& businessNo, const QString& account, double debit, double credit,
                      const DbValue& masterId = DbValue::Null(), const QString& date = QStringLiteral("2009-03-01")) {
    Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount, "
                        "DTL_No, DTL_Date) VALUES (?, ?, ?, ?, ?, ?)"),
         {masterId, account, debit, credit, businessNo, date});
  }

  // Cells of row 1, joined by "|".
  QString Cells(std::initializer_list<int> cols) const {
    QStringList texts;
    // An empty cell keeps its place: columns 4 and 5 with only a credit of .50 read "|.50".
    for (const int col : cols) texts << grid.Text(1, col);
    return texts.join(QLatin1Char('|'));
  }

  GridModel grid;
  LineDetail::Target target;
};
