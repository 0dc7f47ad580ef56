// The current accounts on a year damaged while it is open: what a statement or an opening item is
// judged on is read or told, never stood in for by a blank name or an account "not followed".

#include <gtest/gtest.h>

#include "auxiliary/InitialItems.h"
#include "auxiliary/Statement.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "support/DamagedBooks.h"

namespace {

// 1131 应收账款 followed by business number and kept by party; party C01 owes 3,000 on voucher 1.
class DamagedCurrentAccounts : public DamagedBooks {
 protected:
  void SetUp() override {
    DamagedBooks::SetUp();
    ASSERT_TRUE(Database::ExecuteBatch(QStringList{
        QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000', DTL_No = 1 WHERE ACC_Code = '1131'"),
        QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('C01', '1', '甲公司')"),
        QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_AccountCode, DTL_No, DTL_Date, DTL_Explanation, "
                       "DTL_DebitAmount, DTL_CustomerID, DTL_BillNoType) "
                       "SELECT VCH_MasterId, '1131', 'B1', VCH_EnterDate, '销售', 3000, 'C01', VCH_BillType "
                       "FROM TBL_BillMaster ORDER BY VCH_MasterId LIMIT 1"),
    })) << Database::LastError().toStdString();
  }
};

TEST_F(DamagedCurrentAccounts, WhatAStatementOrAnOpeningItemIsJudgedOnIsToldNeverStoodInFor) {
  const auto statement = [] {
    ModItemLedger::StatementQuery query;
    query.accountCode = QStringLiteral("1131");
    query.cutOff = QDate(2009, 12, 31);
    const auto built = ModItemLedger::BuildStatement(query);
    // As the statement's window tells a statement it could not build.
    if (!built) ModCommon::ShowInternalError();
    return built ? QStringLiteral("对帐单：") + built->pages.front().rows.front().voucher : QString();
  };
  const auto openingItem = [] {
    ModItemLedger::InitialItem item;
    item.accountCode = QStringLiteral("1131");
    item.number = QStringLiteral("B0");
    item.items[0] = QStringLiteral("C01");
    item.date = QStringLiteral("2008-12-31");
    item.explanation = QStringLiteral("期初");
    item.debit = 100;
    const auto flags = ModItemLedger::ReadAccountFlags(item.accountCode);
    if (!flags) return QString();
    const auto failure = ModItemLedger::CheckInitialItem(item, *flags, QString());
    return failure ? failure->message : QStringLiteral("期初往来");
  };
  const WalkRoad roads[] = {
      {"TBL_BillType", "the statement's voucher labels", statement},
      {"TBL_Account", "the opening item's account", openingItem},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

}  // namespace
