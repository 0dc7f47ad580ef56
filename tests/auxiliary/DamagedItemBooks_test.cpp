// The item books on a year damaged while it is open: the lists their query dialogs offer and the
// item balances tell the damage once and show nothing, never an empty list or balances worked
// out on a default that stood in for the set's record.

#include <gtest/gtest.h>

#include "auxiliary/AuxiliaryReport.h"
#include "data/Database.h"
#include "support/DamagedBooks.h"

namespace {

class DamagedItemBooks : public DamagedBooks {
 protected:
  void SetUp() override {
    DamagedBooks::SetUp();
    // 应收账款 kept by party, with the opening of one party.
    ASSERT_TRUE(Database::ExecuteBatch(QStringList{
        QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000' WHERE ACC_Code = '1131'"),
        QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('C01', '1', '甲公司')"),
        QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQM) "
                       "VALUES ('1131', 1, 'C01', 0, 3000)"),
    })) << Database::LastError().toStdString();
  }
};

template <class T>
QString Shown(const std::optional<T>& result, const char* what) {
  return result ? QString::fromUtf8(what) : QString();
}

TEST_F(DamagedItemBooks, TheItemReportAndItsListsTellTheDamageOnceAndShowNothing) {
  const auto rows = [] {
    Auxiliary::ReportQuery query;
    query.dimension = 1;
    query.accountCode = QStringLiteral("1131");
    query.firstPeriod = 1;
    query.lastPeriod = 4;
    query.hideZero = false;
    return Shown(Auxiliary::ReadReportRows(query), "辅助核算分析");
  };
  const WalkRoad roads[] = {
      {"TBL_AccountWrapInfo", "the item balances", rows},
      {"TBL_AccountWrapInfo", "the periods offered", [] { return Shown(Auxiliary::ReadPeriodChoices(), "期间"); }},
      {"TBL_Account", "the accounts offered", [] { return Shown(Auxiliary::ReadReportAccounts(1), "会计科目"); }},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

}  // namespace
