// A year damaged while it is open, met by the work at the period's end: the batch review, the
// month close and its procedure, the depreciation run. Each tells the damage once, in the
// program's words with its remedy, asks nothing more of the year, writes nothing to it and
// reports no success.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "assets/Depreciation.h"
#include "data/Database.h"
#include "data/User.h"
#include "periodend/CloseProcedure.h"
#include "periodend/MonthClose.h"
#include "support/DamagedBooks.h"
#include "support/DamagedFiles.h"
#include "vouchers/BatchReview.h"

namespace {

// The books' year with January's profit and loss carried, an asset card depreciated from it and
// the accounts the card books on: undamaged, every road below runs to its success.
class DamagedPeriodEnd : public DamagedBooks {
 protected:
  void SetUp() override {
    DamagedBooks::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_GE(Database::ExecuteSql(QStringLiteral(
                  "INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ) VALUES "
                  "('1501', '固定资产', 1, 1, 'RMB'), ('1502', '累计折旧', 1, 2, 'RMB'), ('3131', '本年利润', 1, 2, 'RMB')")),
              0);
    ASSERT_GE(Database::ExecuteSql(QStringLiteral(
                  "INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCName, GLI_GDZCType, GLI_GDZCInDate, GLI_GDZCEndDate, "
                  "GLI_GDZCAccCode, GLI_LJZJAccCode, GLI_ZJFYAccCode, GLI_RZYZ, GLI_YJJCZL, GLI_YJJCZ, GLI_UseMonth, "
                  "GLI_MonthZJE, GLI_LastMonthZJE, GLI_GDZCAmountQC) VALUES ('A1', '车床', 1, '2008-06-01', "
                  "'2010-05-31', '1501', '1502', '5501', 1200, '0', 0, 24, 50, 50, 1200)")),
              0);
    Voucher(10, QStringLiteral("2009-01-31"), 2, {QStringLiteral("5101:200:0"), QStringLiteral("3131:0:200")});
  }

  // Whether the road wrote: the file's bytes changed, or its log holds a page.
  bool Wrote(const QByteArray& before) const {
    return FileDigest(YearFile()) != before || QFile(YearFile() + QStringLiteral("-wal")).size() > 0;
  }
};

struct PeriodEndRoad {
  const char* object;  // the table or index whose page is zeroed
  const char* name;
  std::function<QString()> shown;  // what the road showed as its result; "" for none
};

TEST_F(DamagedPeriodEnd, EachRoadTellsTheDamageOnceWritesNothingAndReportsNoSuccess) {
  const auto batch = [](bool review) {
    return [review]() -> QString {
      BillResultGrid::ListedVoucher voucher;
      voucher.masterId = review ? 5 : 6;
      voucher.status = review ? 0 : 1;
      voucher.checked = QStringLiteral("主管");
      const ClsUser& user = *ModCommon::CurrentUser();
      const BatchReview::Result result = review ? BatchReview::Review({voucher}, user) : BatchReview::Unreview({voucher}, user);
      return result.message;
    };
  };
  const auto close = []() -> QString {
    const MonthClose::Result closed = MonthClose::Close(1, MonthClose::CarryForward::Judged, MonthClose::Depreciation::Judged);
    return closed.Status == MonthClose::Outcome::Failed ? QString() : QStringLiteral("结账：") + closed.Message;
  };
  const auto closeProcedure = []() -> QString {
    ModClose::NoCloseView view;
    return ModClose::RunClose(view) == ModClose::CloseEnd::Stopped ? QString() : QStringLiteral("结账");
  };
  const auto depreciation = []() -> QString {
    return ModDepreciation::Generate().outcome == ModDepreciation::RunResult::Outcome::Stored ? QStringLiteral("计提折旧")
                                                                                               : QString();
  };
  const PeriodEndRoad roads[] = {
      {"TBL_BillMaster", "the batch review", batch(true)},
      {"TBL_BillDetail", "the batch review", batch(true)},
      {"TBL_BillMaster", "the batch unreview", batch(false)},
      {"TBL_AccountWrapInfo", "the month close", close},
      {"TBL_BillMaster", "the close's procedure", closeProcedure},
      {"TBL_GLInfo", "the close's procedure", closeProcedure},
      {"IX_BillMaster_EnterDate", "the close's procedure", closeProcedure},
      {"TBL_Account", "the depreciation run", depreciation},
      {"sqlite_autoindex_TBL_Account_1", "the depreciation run", depreciation},
  };
  for (const PeriodEndRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    const QByteArray before = FileDigest(YearFile());
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
    EXPECT_FALSE(Wrote(before));
    prompter.ClearAnswers();
  }
}

}  // namespace
