#pragma once

#include <QObject>
#include <QStringList>
#include <utility>
#include <vector>

#include "data/Database.h"
#include "report/GridModel.h"
#include "vouchers/BillStore.h"
#include "vouchers/EditorSave.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/VoucherNotice.h"
#include "vouchers/VoucherSheet.h"

// The 2009 set of scheme 1 in period 1 with a sheet typed as the editor's window holds it,
// accounts 1991..1998 of every kind of line detail, parties K1, K2 and K'1 and department D'1.
class EditorSaveFixture : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    // code, name, foreign-currency mode, currency, quantity, item flags, business number
    const struct {
      const char* code;
      const char* name;
      int mode;
      const char* currency;
      int quantity;
      const char* items;
      int business;
    } accounts[] = {
        {"1991", "美元存款", 1, "USD", 0, "0000", 0}, {"1992", "库存商品", 3, "RMB", 1, "0000", 0},
        {"1993", "应收账款", 3, "RMB", 0, "1000", 1}, {"1994", "部门费用", 3, "RMB", 0, "0100", 0},
        {"1995", "职员借款", 3, "RMB", 0, "0010", 0}, {"1996", "在建工程", 3, "RMB", 0, "0001", 0},
        {"1997", "往来款", 3, "RMB", 0, "0000", 1},  {"1998", "人民币户", 1, "RMB", 0, "0000", 0},
    };
    for (const auto& a : accounts) {
      Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_WBHS, ACC_BZ, ACC_Quantity, "
                          "ACC_FZHS, DTL_No) VALUES (?, ?, 1, ?, ?, ?, ?, ?)"),
           {QString::fromLatin1(a.code), QString::fromUtf8(a.name), a.mode, QString::fromLatin1(a.currency),
            a.quantity, QString::fromLatin1(a.items), a.business});
    }
    // The items the lines name; a line naming one that is gone is refused.
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('K1', '1', '甲'), "
                        "('K2', '1', '乙'), ('K''1', '1', '丙')"));
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D''1', '财务部')"));
    VoucherSheet::Prepare(sheet);
    header.masterId = QStringLiteral("1");
    header.typeName = QStringLiteral("转");
    header.no = QStringLiteral("1");
    header.enterDate = QDate(2009, 1, 15);
    header.attachment = QStringLiteral("2");
    header.enter = QStringLiteral("admin");
    QObject::connect(&VoucherNotice::Instance(), &VoucherNotice::vouchersChanged, &listener, [this] { ++notices; });
  }

  // Line `row` (rows are added before the totals row as needed): explanation, account, debit,
  // credit as typed ("" leaves a cell empty), plus hidden cells (column, text).
  void Put(int row, const char* explanation, const char* account, const char* debit, const char* credit,
           const std::vector<std::pair<int, const char*>>& hidden = {}) {
    while (VoucherSheet::LineRows(sheet) < row) VoucherSheet::InsertLine(sheet, VoucherSheet::TotalsRow(sheet));
    sheet.SetText(row, VoucherSheet::kExplanation, QString::fromUtf8(explanation));
    sheet.SetText(row, VoucherSheet::kAccountCode, QString::fromUtf8(account));
    sheet.SetText(row, VoucherSheet::kDebit, QString::fromLatin1(debit));
    sheet.SetText(row, VoucherSheet::kCredit, QString::fromLatin1(credit));
    for (const auto& [col, text] : hidden) sheet.SetText(row, col, QString::fromUtf8(text));
    VoucherSheet::UpdateTotals(sheet);
  }
  // A balanced voucher of two lines on cash and bank.
  void TwoLines(const char* amount = "100") {
    Put(1, "提现", "1001", amount, "");
    Put(2, "提现", "1002", "", amount);
  }

  EditorSave::Result Save(const EditorSave::Context& context = {}) {
    return EditorSave::Save(sheet, header, context);
  }
  static EditorSave::Context Stored() {
    EditorSave::Context context;
    context.mode = QStringLiteral("UPDATE");
    context.showsStoredVoucher = true;
    return context;
  }

  // Every voucher as "type-month:no=id", ordered by type, month and number.
  static QString Numbers() {
    return Value(QStringLiteral("SELECT group_concat(t, ' ') FROM (SELECT VCH_BillType || '-' || "
                                "CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER) || ':' || VCH_No || '=' || VCH_MasterId "
                                "AS t FROM TBL_BillMaster ORDER BY VCH_BillType, substr(VCH_EnterDate, 1, 7), VCH_No, "
                                "VCH_MasterId)"));
  }
  // Stores vouchers of the type in the month numbered 1..count, ids from `firstId` on.
  static void StoreRun(qint16 type, const QDate& date, int count, qint32 firstId) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(ModBill::InsertBill(Voucher(firstId + i, type, i + 1, date)));
  }

  GridModel sheet;
  VoucherSheet::Header header;
  QObject listener;
  int notices = 0;
};
