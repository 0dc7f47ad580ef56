// An older year file brought up to the template: the depreciation runs already in it are recorded
// card by card as their release charged them, by the cards' dates, and a month it closed without
// its run is a month its cards were not charged.

#include <gtest/gtest.h>

#include "assets/Depreciation.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "support/TemplateScripts.h"
#include "support/TempProgramFolder.h"

namespace {

class CardChargesScriptTest : public TempProgramFolder {};

// A set starting 2009-01-01 whose older release ran January and March (twice; the second run
// stands) and not February. By hand:
// - A, in 2008-01-20, 190.00 a month: 11 months (2,090.00) by the start; January its month 12,
//   March its month 14, 190.00 each: 2,470.00 through month 14 before April.
// - N, in 2009-02-10, 100.00 a month: March its month 1, 100.00.
// - D, in 2008-06-10, 100.00 a month, disposed of 2009-02-15: 600.00 by the start, January its
//   month 7; not due in March: 700.00.
TEST_F(CardChargesScriptTest, TheRunsOnFileAreRecordedAsTheirReleaseChargedThem) {
  const QString path = MakeSetFileAtVersion(QStringLiteral("旧账"), 2009, 25);
  DbConnection db;
  ASSERT_TRUE(db.Open(path));
  for (const char* sql :
       {"UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2009-01-01', AWI_KJND = '2009'",
        "INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCInDate, GLI_GDZCEndDate, GLI_RZYZ, GLI_YJJCZ, GLI_UseMonth, "
        "GLI_MonthZJE, GLI_IsClean, GLI_GDZCCutDate) VALUES "
        "('A', '2008-01-20', '2018-01-31', 24000, 1200, 120, 190, 0, NULL), "
        "('N', '2009-02-10', '2010-02-28', 1200, 0, 12, 100, 0, NULL), "
        "('D', '2008-06-10', '2011-06-30', 3600, 0, 36, 100, 1, '2009-02-15')",
        "INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_No, VCH_EnterDate, VCH_Checked, VCH_Status) VALUES "
        "(1, 1, '2009-01-31', '机制 计提折旧', 2), (2, 1, '2009-03-31', '机制 计提折旧', 1), "
        "(3, 2, '2009-03-31', '机制 计提折旧', 1), (4, 1, '2009-02-28', '主管', 2)"}) {
    ASSERT_GE(db.Execute(QString::fromUtf8(sql)), 0) << db.LastError().toStdString();
  }
  QString why;
  ASSERT_TRUE(ProgramFolder::UpgradeYearFile(db, &why)) << why.toStdString();
  const auto rows = db.Query(QStringLiteral(
      "SELECT group_concat(t, ' ') FROM (SELECT GLC_GDZCId || ':' || GLC_MasterId || ':' || GLC_Range || ':' || "
      "GLC_Month || ':' || printf('%.2f', GLC_Amount) AS t FROM TBL_GLICharge ORDER BY GLC_Range, GLC_GDZCId)"));
  ASSERT_TRUE(rows && rows->RecordCount() == 1) << db.LastError().toStdString();
  EXPECT_EQ(rows->Value(0, 0).ToString().toStdString(), "A:1:1:12:190.00 D:1:1:7:100.00 A:3:3:14:190.00 N:3:3:1:100.00");

  const auto booked = ModDepreciation::BookedBefore(db, 4);
  ASSERT_TRUE(booked);
  std::string seen;
  for (const auto& [id, card] : *booked) {
    seen += id.toStdString() + ":" + std::to_string(card.months) + ":" + QString::number(card.amount, 'f', 2).toStdString() + " ";
  }
  EXPECT_EQ(seen, "A:14:2470.00 D:7:700.00 N:1:100.00 ");

  // The voucher gone, its charges go with it; a card deleted takes its own.
  ASSERT_GE(db.Execute(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_MasterId = 3")), 0);
  ASSERT_GE(db.Execute(QStringLiteral("DELETE FROM TBL_GLInfo WHERE GLI_GDZCId = 'D'")), 0);
  const auto left = db.Query(QStringLiteral("SELECT group_concat(GLC_GDZCId || ':' || GLC_Range, ' ') FROM TBL_GLICharge"));
  ASSERT_TRUE(left && left->RecordCount() == 1);
  EXPECT_EQ(left->Value(0, 0).ToString().toStdString(), "A:1");
}

}  // namespace
