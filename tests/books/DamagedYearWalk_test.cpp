// A year whose file is damaged while the program has it open, met on the roads around the books
// rather than in the books' own reading: the set's own record and its periods, the questions a
// dialog asks before it opens a book, and what the program does with the year once a read has
// found it damaged.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "accountsets/WrapHome.h"
#include "books/DetailLedger.h"
#include "books/GeneralLedger.h"
#include "books/LedgerQueries.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/User.h"
#include "periodend/MonthClose.h"
#include "report/GridModel.h"
#include "statements/ProfitStatement.h"
#include "support/DamagedBooks.h"
#include "support/DamagedFiles.h"
#include "vouchers/BillActions.h"
#include "vouchers/BillNavigation.h"
#include "vouchers/BillPrint.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/ListPrint.h"
#include "vouchers/Posting.h"

namespace {

// The shared fixture under this suite's name.
class DamagedYearWalk : public DamagedBooks {};

TEST_F(DamagedYearWalk, ReadsOfTheSetsRecordAndItsPeriodsTellTheDamageOnceAndShowNothing) {
  const auto profit = [] {
    GridModel grid;
    Statements::SetupProfitGrid(grid);
    return Statements::LoadProfitStatement(4, grid) ? QStringLiteral("利润表") : QString();
  };
  const auto generalLedger = [] {
    GridModel grid;
    Books::SetupGeneralLedgerGrid(grid);
    Books::GeneralLedgerQuery query;
    query.EndMonth = 4;
    return Books::LoadGeneralLedger(query, grid) || grid.RowCount() > 0 ? QStringLiteral("总分类账") : QString();
  };
  const auto cashJournal = [] {
    GridModel grid;
    Books::SetupDetailGrid(grid);
    Books::LedgerRequest request;
    request.Code = QStringLiteral("1001");
    request.EndMonth = 4;
    request.SelectedDate = QDate(2009, 1, 1);
    return Books::LoadDetailLedger(request, grid) || grid.RowCount() > 0 ? QStringLiteral("现金日记账") : QString();
  };
  const auto periods = [] {
    QStringList shown;
    for (const int period : Books::LedgerPeriods()) shown << QString::number(period);
    return shown.join(QLatin1Char(','));
  };
  const auto close = [] {
    const MonthClose::Result closed = MonthClose::Close(1);
    return closed.Status == MonthClose::Outcome::Failed ? QString() : QStringLiteral("结账：") + closed.Message;
  };
  const auto setInfo = [] {
    QStringList facts;
    return ModWrapHome::ReadCorInfo(&facts) || !facts.isEmpty() ? QStringLiteral("账套信息：") + facts.join(u',')
                                                                : QString();
  };
  const WalkRoad roads[] = {
      {"TBL_Range", "the profit statement", profit},
      {"TBL_AccountWrapInfo", "the set's facts on the desk", setInfo},
      {"TBL_Range", "the ledgers' periods", periods},
      {"TBL_Range", "the month close", close},
      {"TBL_AccountWrapInfo", "the general ledger", generalLedger},
      {"TBL_AccountWrapInfo", "the cash journal", cashJournal},
      {"TBL_AccountWrapInfo", "the profit statement", profit},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

// A question the damage keeps from being answered is not answered "no": no account missing, no
// voucher missing, no account left out of a ledger's range.
TEST_F(DamagedYearWalk, AQuestionTheDamageKeepsFromAnAnswerIsNeverAnsweredNo) {
  const WalkRoad roads[] = {
      {"sqlite_autoindex_TBL_Account_1", "the ledger dialog's check of the account",
       [] {
         Books::LedgerChoice choice;
         choice.Code = QStringLiteral("1001");
         choice.CodeTo = QStringLiteral("1001");
         choice.EndMonth = 4;
         const auto refusal = Books::CheckLedgerChoice(choice);
         return refusal ? refusal->Text : QString();
       }},
      {"TBL_BillMaster", "the detail ledger's range of accounts",
       [] { return Books::BuildAccountRange(QStringLiteral("1001"), QStringLiteral("5501"), 1, 4).join(QLatin1Char(',')); }},
      {"IX_BillMaster_Order", "the voucher entry's first voucher",
       [] {
         // -1 is the answer "no voucher stored".
         return ModBill::GetFirstBillId() == -1 ? QStringLiteral("没有凭证") : QString();
       }},
      {"TBL_BillMaster", "the voucher entry's next voucher",
       [] { return ModBill::GetNextBillId(2) == -1 ? QStringLiteral("没有下一张") : QString(); }},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

// The voucher entry's commands on a stored voucher whose lines the damage keeps from being read:
// no voucher is shown, reviewed or printed, and none is taken for one deleted by another copy.
TEST_F(DamagedYearWalk, TheVoucherEntrysCommandsOnAnUnreadableVoucherTellTheDamageOnceAndShowNothing) {
  const auto shown = [](const std::optional<ClsBillMaster>& bill) {
    return bill ? QStringLiteral("凭证") + QString::number(bill->MasterId) : QString();
  };
  // Voucher 5 is entered, in March; voucher 1 is posted, in January.
  const WalkRoad roads[] = {
      {"TBL_BillDetail", "the first voucher", [&shown] { return shown(ModBill::GetFirstBill()); }},
      {"TBL_BillDetail", "the next voucher", [&shown] { return shown(ModBill::GetNextBill(1)); }},
      {"TBL_BillDetail", "the review",
       [] {
         ClsUser reviewer;
         reviewer.UserName = QStringLiteral("审核员");
         reviewer.UserAuth = ClsUser::Supervisor;
         return BillActions::DoCheck(5, reviewer).outcome == BillActions::Outcome::Done ? QStringLiteral("审核")
                                                                                         : QString();
       }},
      {"TBL_BillMaster", "the delete",
       [] { return BillActions::DeleteBill(5) == BillActions::Outcome::Done ? QStringLiteral("删除") : QString(); }},
      {"TBL_BillDetail", "the voucher's print",
       [] {
         GridModel sheet;
         return ModBill::SetBillPrintData(sheet, 5, QStringLiteral("记账凭证")) ? QStringLiteral("打印") : QString();
       }},
      {"TBL_BillDetail", "the list's preview",
       [] {
         GridModel sheet;
         const std::vector<ModBill::PrintVoucher> vouchers{{1, QStringLiteral("记账凭证")},
                                                           {5, QStringLiteral("记账凭证")}};
         return ModBill::SetBillListPrintData(sheet, vouchers) ? QStringLiteral("预览") : QString();
       }},
      {"TBL_BillDetail", "the list's print",
       [] {
         GridModel sheet;
         BillResultGrid::ListedVoucher listed;
         listed.masterId = 5;
         listed.typeName = QStringLiteral("记账");
         listed.no = 1;
         listed.date = QStringLiteral("2009-03-02");
         listed.status = 0;
         const ListPrint::Result result = ListPrint::PrintEach(
             {listed}, sheet, [](const GridModel&) { return ListPrint::SheetOutcome{true, QString()}; });
         // As the list shows its outcome.
         ModCommon::ShowMsg(result.message, Msg::OKOnly + Msg::Exclamation);
         return result.printed > 0 ? QStringLiteral("打印") : QString();
       }},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

// The log beside a year a read has found damaged may be all that holds the last work: the program
// leaves the file and the log as they stand, at its close as at its open.
TEST_F(DamagedYearWalk, AYearAReadFoundDamagedKeepsItsFileAndLogAsTheyStand) {
  const struct {
    const char* name;
    std::function<void()> after;
  } afterwards[] = {
      {"closing the set", [] { Database::CloseConnection(); }},
      {"posting the period",
       [] { EXPECT_NE(ModPosting::PostCurrentPeriod(ModPosting::ClosedYear::PostTwelve), ModPosting::Result::AllPosted); }},
  };
  // A reviewed voucher of January waits to be posted.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 1, VCH_Post = NULL "
                                                "WHERE VCH_MasterId = 2")),
            1);
  const QString log = YearFile() + QStringLiteral("-wal");
  for (const auto& step : afterwards) {
    SCOPED_TRACE(step.name);
    Damage(QStringLiteral("TBL_BillDetail"));
    // Work saved after the page was damaged, still in the log.
    ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Name = '库存现金' WHERE ACC_Code = '1001'")), 1);
    ASSERT_TRUE(QFile::exists(log));
    GridModel grid;
    Books::SetupGeneralLedgerGrid(grid);
    Books::GeneralLedgerQuery query;
    query.EndMonth = 4;
    ASSERT_FALSE(Books::LoadGeneralLedger(query, grid));
    ExpectToldOnce();
    const QByteArray file = FileDigest(YearFile());
    const QByteArray logged = FileDigest(log);
    prompter.Clear();
    step.after();
    EXPECT_EQ(FileDigest(YearFile()), file);
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_EQ(FileDigest(log), logged);
    EXPECT_FALSE(prompter.Texts().join(QLatin1Char('\n')).contains(QStringLiteral("过账完成")));
  }
}

}  // namespace
