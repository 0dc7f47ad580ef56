// The deletes of the item lists, the currency list and the chart, and the currency editor's date,
// on a year damaged while it is open: a use or a date the damage keeps from being read is told as
// the damage, never as an item in use or a default date.

#include <gtest/gtest.h>

#include <functional>

#include "accounts/AccountDelete.h"
#include "masterdata/CustomerEntry.h"
#include "masterdata/DepartmentEntry.h"
#include "masterdata/ModRate.h"
#include "masterdata/ProjectDelete.h"
#include "masterdata/RateEntry.h"
#include "platform/Prompter.h"
#include "support/DamagedBooks.h"

namespace {

class DamagedMasterData : public DamagedBooks {};

QString ItemDeleteShown(ModMasterData::DeleteResult result) {
  switch (result) {
    case ModMasterData::DeleteResult::Deleted: return QStringLiteral("删除");
    case ModMasterData::DeleteResult::InUse: return QStringLiteral("已被使用");
    case ModMasterData::DeleteResult::Declined: return QStringLiteral("取消");
    case ModMasterData::DeleteResult::NotAllowed: return QStringLiteral("无权");
    case ModMasterData::DeleteResult::Failed: break;
  }
  return QString();
}

TEST_F(DamagedMasterData, AUseOrADateTheDamageKeepsFromBeingReadIsNeitherAUseNorADefault) {
  // A currency no account carries: said to be in use, it would be plainly wrong.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type) VALUES ('EUR', '欧元')")), 1);
  const std::optional<DbValue> euro =
      Database::GetValue(QStringLiteral("SELECT RAT_Serial FROM TBL_Rate WHERE Rat_Code = 'EUR'"));
  ASSERT_TRUE(euro && euro->HasValue());
  const QString euroSerial = euro->ToString();
  // An account nothing refers to: said to have postings, it would be plainly wrong.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ) "
                                                "VALUES ('5502', '财务费用', 1, 1, 'RMB')")),
            1);
  // One road: what it showed as its result ("" for none), after the questions it asks first.
  struct Road {
    const char* object;
    const char* name;
    int asked;
    std::function<QString()> shown;
  };
  const Road roads[] = {
      {"IX_BillDetail_DepartmentID", "a department's delete", 0,
       [] { return ItemDeleteShown(ModDepartment::DeleteAfterChecks(QStringLiteral("D01"))); }},
      {"IX_BillDetail_CustomerID", "a customer's delete", 0,
       [] { return ItemDeleteShown(ModCustomer::DeleteAfterChecks(QStringLiteral("C01"))); }},
      {"IX_BillDetail_ProjectID", "a project's delete", 0,
       [] {
         return ModProjectDelete::DeleteProject(QStringLiteral("P01"), false) == ModProjectDelete::Result::Failed
                    ? QString()
                    : QStringLiteral("项目");
       }},
      {"TBL_Account", "a currency's delete", 0,
       [&euroSerial] {
         return ModRateEntry::DeleteCurrency(euroSerial) == ModRateEntry::DeleteResult::Failed ? QString()
                                                                                               : QStringLiteral("币种");
       }},
      {"IX_BillDetail_AccountLines", "an account's delete", 1,
       [this] {
         prompter.Answer(Msg::OK);
         // The delete answers Refused for a failure as for a refusal: what it told says which.
         ModAccount::DeleteAccount(QStringLiteral("5502"), false);
         const QStringList told = prompter.Texts();
         return told.size() == 2 && told.last().contains(QStringLiteral("不能删除")) ? told.last() : QString();
       }},
      {"TBL_AccountWrapInfo", "a new currency's date", 0,
       [] { return ModRate::DefaultRateDate().toString(Qt::ISODate); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    prompter.ClearAnswers();
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce(road.asked);
  }
}

}  // namespace
