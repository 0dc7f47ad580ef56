// A year damaged while it is open, met by the month's own work beyond the close: the reopen, the
// transfers, the exchange revaluation and the review of a single voucher. Each tells the damage
// once, in the program's words with its remedy, asks nothing more of the year, writes nothing to
// it and reports no success.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <tuple>

#include "data/Database.h"
#include "data/Messages.h"
#include "data/User.h"
#include "periodend/AdjustRateRun.h"
#include "periodend/CloseProcedure.h"
#include "periodend/MonthClose.h"
#include "support/DamagedBooks.h"
#include "support/DamagedFiles.h"
#include "transfers/AutoBillStore.h"
#include "transfers/ClsAutoBillMaster.h"
#include "transfers/TransferGeneration.h"
#include "vouchers/BillActions.h"

namespace {

// The books' year with January and February closed, two transfer schemes of March, the dollar account
// revalued at the month's end into 5503 at a rate of its own, and voucher 6 reviewed by 审核员: undamaged,
// every road below runs to its success.
class DamagedMonthWork : public DamagedBooks {
 protected:
  void SetUp() override {
    DamagedBooks::SetUp();
    if (HasFatalFailure()) return;
    CloseThrough(2);
    ASSERT_TRUE(Database::ExecuteBatch({
        QStringLiteral("UPDATE TBL_Account SET ACC_WBHS = 2 WHERE ACC_Code = '100202'"),
        QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ) "
                       "VALUES ('5503', '财务费用', 1, 1, 'RMB')"),
        QStringLiteral("UPDATE TBL_Rate SET RAT_Date = '2009-01-01', RAT_Rate = 7 WHERE Rat_Code = 'USD'"),
        QStringLiteral("UPDATE TBL_BillMaster SET VCH_Checked = '审核员' WHERE VCH_MasterId = 6"),
        QStringLiteral("UPDATE TBL_BillDetail SET DTL_Explanation = '摘要'"),
    })) << Database::LastError().toStdString();
    for (ClsAutoBillMaster scheme : {Scheme(QStringLiteral("收入"), QStringLiteral("5101"), QStringLiteral("3101")),
                                      Scheme(QStringLiteral("费用"), QStringLiteral("5501"), QStringLiteral("3101"))}) {
      ASSERT_TRUE(ModAutoBill::InsertAutoBill(scheme));
      schemes_.push_back(scheme.ID);
    }
  }

  // A scheme that carries the balance of `from` into `to`.
  static ClsAutoBillMaster Scheme(const QString& name, const QString& from, const QString& to) {
    ClsAutoBillMaster scheme;
    scheme.Name = name;
    scheme.Ranges = QStringLiteral("3");
    scheme.BillType = 4;
    for (const auto& [code, side, kind] : {std::tuple{from, ClsAutoBillDetail::Debit, ClsAutoBillDetail::OutOfBalance},
                                           std::tuple{to, ClsAutoBillDetail::Credit, ClsAutoBillDetail::TransferIn}}) {
      ClsAutoBillDetail line;
      line.Explanation = QStringLiteral("结转") + code;
      line.AccountCode = code;
      line.Direct = side;
      line.Kind = kind;
      line.Present = 100;
      scheme.Details.push_back(line);
    }
    return scheme;
  }

  // Whether the road wrote: the file's bytes changed, or its log holds a page.
  bool Wrote(const QByteArray& before) const {
    return FileDigest(YearFile()) != before || QFile(YearFile() + QStringLiteral("-wal")).size() > 0;
  }

  std::vector<qint32> schemes_;
};

TEST_F(DamagedMonthWork, EachRoadTellsTheDamageOnceWritesNothingAndReportsNoSuccess) {
  const auto reopen = []() -> QString {
    const MonthClose::Result reopened = MonthClose::Reopen(2);
    return reopened.Status == MonthClose::Outcome::Done ? reopened.Message : QString();
  };
  // As the month-close window reopens February, the user answering every question yes.
  const auto reopenProcedure = [this]() -> QString {
    for (int i = 0; i < 4; ++i) prompter.Answer(Msg::Yes);
    ModClose::NoCloseView view;
    return ModClose::RunReopen(view, 3) ? QStringLiteral("反结账") : QString();
  };
  // As the transfer window runs the marked schemes and shows what became of them.
  const auto transfers = [this]() -> QString {
    std::vector<ClsAutoBillMaster> schemes;
    for (const qint32 id : schemes_) {
      std::optional<ClsAutoBillMaster> scheme = ModAutoBill::GetAutoBillMaster(id);
      if (!scheme) {
        ModCommon::ShowInternalError(QStringLiteral("自动转账"));
        return QString();
      }
      schemes.push_back(std::move(*scheme));
    }
    const ModAutoBill::GenerationResult result = ModAutoBill::GenerateAutoBills(schemes, true);
    if (result.Told) return QString();
    ModCommon::ShowMsg(result.Text());
    QStringList made;
    for (const ModAutoBill::SchemeResult& scheme : result.Schemes) {
      if (scheme.Result == ModAutoBill::SchemeResult::Outcome::Generated ||
          scheme.Result == ModAutoBill::SchemeResult::Outcome::NoAmount)
        made << scheme.Text;
    }
    return made.join(QLatin1Char('|'));
  };
  const auto revaluation = []() -> QString {
    AdjustRateRun::Settings settings;
    settings.accountCode = QStringLiteral("5503");
    settings.summary = QStringLiteral("汇兑损益");
    settings.billTypeName = QStringLiteral("记账");
    const AdjustRateRun::Result run = AdjustRateRun::Generate(settings);
    return run.outcome == AdjustRateRun::Outcome::Saved || run.outcome == AdjustRateRun::Outcome::Zero
               ? QStringLiteral("调汇")
               : QString();
  };
  const auto review = [](qint32 id) {
    return [id]() -> QString {
      ClsUser reviewer;
      reviewer.UserName = QStringLiteral("审核员");
      reviewer.UserAuth = ClsUser::Supervisor;
      return BillActions::DoCheck(id, reviewer).outcome == BillActions::Outcome::Done ? QStringLiteral("审核")
                                                                                      : QString();
    };
  };
  const struct {
    const char* object;
    const char* name;
    std::function<QString()> shown;
  } roads[] = {
      {"TBL_Range", "the reopen", reopen},
      {"TBL_AccountWrapInfo", "the reopen", reopen},
      {"TBL_Rest", "the reopen", reopen},
      {"UX_Rest_AccRange", "the reopen", reopen},
      {"TBL_BillMaster", "the reopen", reopen},
      {"IX_BillMaster_EnterDate", "the reopen", reopen},
      {"TBL_GLInfo", "the reopen", reopen},
      {"TBL_AccountWrapInfo", "the reopen's procedure", reopenProcedure},
      {"TBL_Range", "the transfers", transfers},
      {"TBL_AutoBillMaster", "the transfers", transfers},
      {"TBL_AutoBillDetail", "the transfers", transfers},
      {"TBL_BillMaster", "the transfers", transfers},
      {"TBL_BillDetail", "the transfers", transfers},
      {"TBL_Rest", "the transfers", transfers},
      {"TBL_Account", "the transfers", transfers},
      {"sqlite_autoindex_TBL_Account_1", "the transfers", transfers},
      {"IX_BillMaster_TypeDateNo", "the transfers", transfers},
      {"TBL_Range", "the revaluation", revaluation},
      {"TBL_AccountWrapInfo", "the revaluation", revaluation},
      {"TBL_Rate", "the revaluation", revaluation},
      {"TBL_Account", "the revaluation", revaluation},
      {"sqlite_autoindex_TBL_Account_1", "the revaluation", revaluation},
      {"TBL_Rest", "the revaluation", revaluation},
      {"TBL_BillMaster", "the revaluation", revaluation},
      {"TBL_BillDetail", "the revaluation", revaluation},
      {"TBL_BillType", "the revaluation", revaluation},
      {"TBL_BillMaster", "the review", review(5)},
      {"TBL_BillMaster", "the unreview", review(6)},
      {"TBL_BillDetail", "the unreview", review(6)},
  };
  for (const auto& road : roads) {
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
