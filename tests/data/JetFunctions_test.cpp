/*
 * Runs Jet-style SQL functions through the real query path and checks what comes back. Each
 * expression is put behind "SELECT " and sent to a connection on the template database, so no
 * table is needed except in the last test, which stores rows first. Results are compared as text,
 * which pins the format of dates and numbers as well as their value.
 */
#include "data/Database.h"
#include "support/TempProgramFolder.h"

namespace {

class JetFunctionsTest : public TempProgramFolder {};

struct Case {
  const char* expression;
  const char* expected;  // nullptr: the result is Null
};

TEST_F(JetFunctionsTest, QueriesReadTheWayTheyAreWritten) {
  // The now() row holds only while the program's clock stands at 2009-03-31 10:20:30. Nothing in
  // this test sets that, so it rests on the fixture.
  const Case cases[] = {
      {"month('2009-03-31')", "3"},
      {"year('2009-3-5')", "2009"},
      {"day('2009/3/5')", "5"},
      {"month(NULL)", nullptr},
      {"cdate('2010-1-1')", "2010-01-01"},
      {"cdate('2009-04-01') > '2009-03-31'", "1"},
      {"format('2009-03-05','yyyy-mm-dd')", "2009-03-05"},
      {"format('2009-03-05','YYYY-MM')", "2009-03"},
      {"format('2009-03-05','yyyymmdd')", "20090305"},
      {"format('2009-3-5','yyyy-MM-dd')", "2009-03-05"},
      {"format(NULL,'yyyy')", nullptr},
      {"iif(max(NULL) IS NULL,1,max(NULL)+1)", "1"},
      {"switch('2'='1','客户','2'='2','供应商','2'='3','其他')", "供应商"},
      {"switch(0,'a')", nullptr},
      {"mid('1001012',1,4)", "1001"},
      {"mid('abc',2)", "bc"},
      {"len('中文a')", "3"},
      {"now()", "2009-03-31 10:20:30"},
  };
  auto db = Database::GetTemplateConnect(Database::TemplateKind);
  ASSERT_TRUE(db);
  for (const Case& c : cases) {
    const auto rows = Database::GetRecordsetOn(QStringLiteral("SELECT ") + QString::fromUtf8(c.expression), *db);
    // Stops here on a failed statement, since the next line reads through rows.
    ASSERT_TRUE(rows.has_value()) << c.expression << ": " << Database::LastError().toStdString();
    const DbValue value = rows->Value(0, 0);
    if (c.expected == nullptr) {
      // Null needs its own check: fromUtf8(nullptr) gives a null QString, which compares equal to
      // an empty one.
      EXPECT_TRUE(value.IsNull()) << c.expression;
    } else {
      EXPECT_EQ(value.ToString(), QString::fromUtf8(c.expected)) << c.expression;
    }
  }
}

TEST_F(JetFunctionsTest, ANonDateFailsTheStatementInsteadOfGuessing) {
  auto db = Database::GetTemplateConnect(Database::TemplateKind);
  ASSERT_TRUE(db);
  // Text that is no date, a day February lacks, a switch condition without its value, and a start
  // of 0 where positions count from 1.
  for (const char* expression : {"month('abc')", "cdate('2009-02-30')", "switch(1)", "mid('abc',0)"}) {
    EXPECT_FALSE(Database::GetRecordsetOn(QStringLiteral("SELECT ") + QString::fromUtf8(expression), *db))
        << expression;
  }
}

TEST_F(JetFunctionsTest, MonthFiltersStoredDates) {
  auto db = Database::GetTemplateConnect(Database::TemplateKind);
  ASSERT_TRUE(db);
  ASSERT_TRUE(Database::ExecuteListOn(
      QStringList{QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId,VCH_EnterDate) VALUES(1,'2009-03-05')"),
                  QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId,VCH_EnterDate) VALUES(2,'2009-04-05')"),
                  QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId,VCH_EnterDate) VALUES(3,'2009-03-31')")},
      *db));
  // Ids 1 and 3 fall in March 2009 and id 2 in April, so the count is 2.
  EXPECT_EQ(Database::GetTemplateValue(
                QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE month(VCH_EnterDate)=3 AND year(VCH_EnterDate)=2009"),
                *db)
                .ToInt(),
            2);
}

}  // namespace
