// An older year file brought up to the template: each card is told typed or not as the program
// took it so far, by whether its accumulated depreciation is its months' worth, and a figure typed
// past the end of the life stands.

#include <gtest/gtest.h>

#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "support/TemplateScripts.h"
#include "support/TempProgramFolder.h"

namespace {

class CardTypedScriptTest : public TempProgramFolder {};

// A set starting 2009-01-01, cards stored by the program before the column. By hand:
// - S, the straight line: 11 months of 190.00 = 2,090.00, no offset: the program's (0).
// - T, typed 2,500.00 and shared out since cards kept an offset: 186.24 a month, offset 451.36 (1).
// - O, typed 2,500.00 before cards kept an offset: 190.00 a month, and 2,500.00 is not
//   11 x 190.00 = 2,090.00 (1).
// - F, the straight line with its life used up: cost 10,000.00 less residual 500.00 = 9,500.00 (0).
// - P, typed 9,000.00 with its life used up before the start (its end 2008-12), nothing a month:
//   not 9,500.00, and no month left after it to charge the 500.00: it stands (2).
// A typed figure equal to its months' worth reads as S does: the file cannot tell it.
TEST_F(CardTypedScriptTest, ACardIsTypedWhereItsFigureIsNotItsMonthsWorth) {
  const QString path = MakeSetFileAtVersion(QStringLiteral("旧卡"), 2009, 23);
  DbConnection db;
  ASSERT_TRUE(db.Open(path));
  for (const char* sql :
       {"UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2009-01-01'",
        "INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_RZYZ, GLI_YJJCZ, GLI_UseMonth, GLI_UsedMonth, GLI_LJZJ, GLI_MonthZJE, "
        "GLI_LJZJOffset, GLI_GDZCEndDate) VALUES "
        "('S', 24000, 1200, 120, 11, 2090, 190, 0, '2018-01-31'), "
        "('T', 24000, 1200, 120, 11, 2500, 186.24, 451.36, '2018-01-31'), "
        "('O', 24000, 1200, 120, 11, 2500, 190, 0, '2018-01-31'), "
        "('F', 10000, 500, 120, 120, 9500, 79.17, 0, '2008-12-31'), "
        "('P', 10000, 500, 120, 120, 9000, 0, 9000, '2008-12-31')"}) {
    ASSERT_GE(db.Execute(QString::fromUtf8(sql)), 0) << db.LastError().toStdString();
  }
  QString why;
  ASSERT_TRUE(ProgramFolder::UpgradeYearFile(db, &why)) << why.toStdString();
  const auto rows = db.Query(QStringLiteral("SELECT group_concat(GLI_GDZCId || ':' || GLI_LJZJTyped, ' ') FROM "
                                            "(SELECT * FROM TBL_GLInfo ORDER BY GLI_GDZCId)"));
  ASSERT_TRUE(rows && rows->RecordCount() == 1) << db.LastError().toStdString();
  EXPECT_EQ(rows->Value(0, 0).ToString().toStdString(), "F:0 O:1 P:2 S:0 T:1");
}

}  // namespace
