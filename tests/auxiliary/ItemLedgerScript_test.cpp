// An older year file brought up to the template: the item ledger is read by account and business
// number through an index of its own.

#include <gtest/gtest.h>

#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "support/TemplateScripts.h"
#include "support/TempProgramFolder.h"

namespace {

class ItemLedgerScriptTest : public TempProgramFolder {};

TEST_F(ItemLedgerScriptTest, AnAccountsBusinessIsFoundThroughItsOwnIndex) {
  const QString path = MakeSetFileAtVersion(QStringLiteral("旧账"), 2009, 16);
  DbConnection db;
  ASSERT_TRUE(db.Open(path));
  QString why;
  ASSERT_TRUE(ProgramFolder::UpgradeYearFile(db, &why)) << why.toStdString();
  const auto plan = db.Query(QStringLiteral(
      "EXPLAIN QUERY PLAN SELECT * FROM TBL_Business WHERE DTL_AccountCode = '1131' ORDER BY DTL_No"));
  ASSERT_TRUE(plan);
  QString steps;
  for (int r = 0; r < plan->RecordCount(); ++r) steps += plan->Value(r, 3).ToString() + QLatin1Char('\n');
  EXPECT_TRUE(steps.contains(QStringLiteral("IX_Business_AccountNo"))) << steps.toStdString();
  EXPECT_FALSE(steps.contains(QStringLiteral("TEMP B-TREE"))) << steps.toStdString();
}

}  // namespace
