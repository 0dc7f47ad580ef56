// An older year file brought up to the template: the per-item balances table appears, and two
// balance rows under one key are settled before the key is made unique.

#include <gtest/gtest.h>

#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "support/TemplateScripts.h"
#include "support/TempProgramFolder.h"

namespace {

class OpeningScriptTest : public TempProgramFolder {};

// Returns the first column of the first record as text. A failed query or an empty result gives
// "?", which none of the expected strings equals, so either shows up as a mismatch.
QString Scalar(DbConnection& db, const QString& sql) {
  const auto records = db.Query(sql);
  return records && records->RecordCount() > 0 ? records->Value(0, 0).ToString() : QStringLiteral("?");
}

TEST_F(OpeningScriptTest, DuplicateRowsOfAnOlderFileAreSetAsideAndTheKeysBecomeUnique) {
  const QString path = MakeSetFileAtVersion(QStringLiteral("旧账"), 2009, 9);
  DbConnection db;
  ASSERT_TRUE(db.Open(path));
  // The first two rows share account 1001 and period 3, which the older file still accepts. The
  // other two differ in period or account and must come through unchanged.
  for (const char* sql : {"INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM) VALUES ('1001', 3, 1), "
                          "('1001', 3, 2), ('1001', 4, 9), ('1002', 3, 5)"}) {
    ASSERT_GE(db.Execute(QString::fromUtf8(sql)), 0) << db.LastError().toStdString();
  }
  QString why;
  ASSERT_TRUE(ProgramFolder::UpgradeYearFile(db, &why)) << why.toStdString();
  // The inner ordering by account and period gives the joined text a fixed sequence to compare,
  // and the cast keeps decimals out of it.
  EXPECT_EQ(Scalar(db, "SELECT group_concat(RST_AccId || ':' || RST_Range || ':' || CAST(RST_DebitAmountQM AS INTEGER)) "
                       "FROM (SELECT * FROM TBL_Rest ORDER BY RST_AccId, RST_Range)"),
            QStringLiteral("1001:3:2,1001:4:9,1002:3:5"));  // the row written last stays
  // The earlier of the two rows, with amount 1, is kept in the side table and not lost.
  EXPECT_EQ(Scalar(db, "SELECT RST_AccId || ':' || CAST(RST_DebitAmountQM AS INTEGER) FROM TBL_RestDuplicate"),
            QStringLiteral("1001:1"));
  // A negative result is a refusal: account 1002 already has a row at period 3. The item table is
  // tried with one identical insert twice, accepted first and refused second.
  EXPECT_LT(db.Execute("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1002', 3)"), 0);
  EXPECT_GE(db.Execute("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range) VALUES ('1131', 1, 'A', 3)"), 0);
  EXPECT_LT(db.Execute("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range) VALUES ('1131', 1, 'A', 3)"), 0);
  EXPECT_EQ(Scalar(db, "SELECT CSR_DebitAmountQC FROM TBL_FZHSRest"), QStringLiteral("0"));
}

}  // namespace
