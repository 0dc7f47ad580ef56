#pragma once

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "data/Database.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"

// A voucher of one debit and one credit line of the same amount, entered by 主管.
inline ClsBillMaster TwoLineVoucher(qint32 id, qint16 type, qint32 no, const QDate& date, const char* debit,
                                    const char* credit, double amount) {
  ClsBillMaster bill;
  bill.MasterId = id;
  bill.BillType = type;
  bill.no = no;
  bill.EnterDate = date;
  bill.Enter = QStringLiteral("主管");
  for (const auto& [account, debitAmount, creditAmount] :
       {std::tuple{debit, amount, 0.0}, std::tuple{credit, 0.0, amount}}) {
    auto line = std::make_shared<ClsBillDetail>();
    line->SetMasterId(id);
    line->SetAccountCode(QString::fromLatin1(account));
    line->SetDebitAmount(debitAmount);
    line->SetCreditAmount(creditAmount);
    bill.AddBillDetail(line);
  }
  return bill;
}

// Stores such a voucher as a fixture's background (an acquisition voucher, a voucher another one
// reverses).
inline void StoreTwoLineVoucher(qint32 id, qint16 type, qint32 no, const QDate& date, const char* debit,
                                const char* credit, double amount) {
  ASSERT_TRUE(ModBill::InsertBill(TwoLineVoucher(id, type, no, date, debit, credit, amount)))
      << Database::LastError().toStdString();
}
