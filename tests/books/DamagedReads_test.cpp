// A year whose file is damaged while it is open: every read that meets the damage tells it once, in
// the program's words with the remedy, and shows nothing of the books.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <functional>

#include "books/DetailLedger.h"
#include "books/TrialBalance.h"
#include "data/Database.h"
#include "report/GridModel.h"
#include "statements/BalanceSheet.h"
#include "support/BooksFixture.h"
#include "support/DamagedFiles.h"
#include "vouchers/BillQuery.h"

namespace {

class DamagedReads : public BooksFixture {
 protected:
  QString YearFile() const { return PathOf(QStringLiteral("DB/账簿/账簿_2009.qzr")); }

  // What the user is told of the damaged year, after the line of the operation's own where it has one.
  QString DamageText(const QString& remedy) const {
    return QStringLiteral("账套【账簿】的年度文件已损坏，无法读取：") + YearFile() +
           QStringLiteral("\n账套【账簿】的备份文件在文件夹：") + PathOf(QStringLiteral("Back/账簿")) + QLatin1Char('\n') +
           remedy;
  }
};

const QString kRestoreAtLogon = QStringLiteral("请重新登录，在账套管理中选择这个年度，从备份恢复。");
const QString kAskWhoMay =
    QStringLiteral("只有角色为“管理员”、“审核员”或“主管”的用户能从备份恢复这个年度，请由他们登录后在账套管理中选择这个年度恢复。");

// One road that reads the year: whether it gave a result, and the texts meant for the user that it
// hands back rather than shows (the voucher query's).
struct ReadOutcome {
  bool result = true;
  QStringList handedBack;
};

struct Road {
  const char* name;
  QString own;  // the operation's own line before the damage, where it says one
  std::function<ReadOutcome()> read;
};

std::vector<Road> Roads() {
  return {
      {"the voucher query", QStringLiteral("凭证查询失败。\r\n"),
       [] {
         const BillQuery::QueryResult query = BillQuery::Run({});
         return ReadOutcome{!query.Failed(), query.Failed() ? QStringList{query.error} : QStringList{}};
       }},
      {"a detail ledger", QString(),
       [] {
         GridModel grid;
         Books::SetupDetailGrid(grid);
         Books::LedgerRequest request;
         request.Code = QStringLiteral("1001");
         request.startMonth = 1;
         request.EndMonth = 4;
         request.SelectedDate = QDate(2009, 1, 1);
         const bool loaded = Books::LoadDetailLedger(request, grid);
         return ReadOutcome{loaded || grid.RowCount() > 0, {}};
       }},
      {"the trial balance", QString(),
       [] {
         GridModel grid;
         Books::SetupTrialBalanceGrid(grid);
         Books::TrialBalanceQuery query;
         query.stDate = QDate(2009, 1, 1);
         query.EndDate = QDate(2009, 4, 30);
         const bool loaded = Books::LoadTrialBalance(query, grid);
         return ReadOutcome{loaded || grid.RowCount() > 0, {}};
       }},
      {"the balance sheet", QString(),
       [] {
         GridModel grid;
         Statements::SetupBalanceSheetGrid(grid);
         const auto sheet = Statements::LoadBalanceSheet(4, grid);
         // 货币资金's closing figure stays blank: no zero stands for it.
         return ReadOutcome{sheet.has_value() || !grid.Text(3, 4).isEmpty(), {}};
       }},
  };
}

// The engine's own words: English, which no message of the program's is (the files' paths aside).
bool HasEngineWords(QString text, const QString& root) {
  text.remove(root);
  text.remove(QRegularExpression(QStringLiteral("/\\S*")));
  return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{4,}")));
}

TEST_F(DamagedReads, EachReadOfTheBooksTellsTheDamageOnceAndShowsNothing) {
  const struct {
    const char* damage;
    QString object;
  } damages[] = {
      {"the voucher lines' table", QStringLiteral("TBL_BillDetail")},
      {"the index of the voucher lines by their voucher", QStringLiteral("IX_BillDetail_MasterId")},
  };
  ASSERT_TRUE(Database::GetValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value());
  Database::CloseConnection();
  const QByteArray pristine = ReadBytes(YearFile());
  for (const auto& damage : damages) {
    for (const Road& road : Roads()) {
      SCOPED_TRACE(std::string(damage.damage) + ", " + road.name);
      Database::CloseConnection();
      {
        QFile file(YearFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(pristine), pristine.size());
      }
      ZeroRootPage(damage.object);
      prompter.Clear();
      const ReadOutcome outcome = road.read();
      EXPECT_FALSE(outcome.result);
      const QStringList told = prompter.Texts() + outcome.handedBack;
      EXPECT_EQ(told.join(QStringLiteral("\n--\n")).toStdString(), QString(road.own + DamageText(kRestoreAtLogon)).toStdString());
      for (const QString& text : told) EXPECT_FALSE(HasEngineWords(text, Root())) << text.toStdString();
    }
  }
}

TEST_F(DamagedReads, ARoleThatMayNotRestoreIsToldWhoMay) {
  LogOn(QStringLiteral("输入员"));
  ZeroRootPage(QStringLiteral("TBL_BillDetail"));
  GridModel grid;
  Books::SetupTrialBalanceGrid(grid);
  Books::TrialBalanceQuery query;
  query.stDate = QDate(2009, 1, 1);
  query.EndDate = QDate(2009, 4, 30);
  EXPECT_FALSE(Books::LoadTrialBalance(query, grid));
  EXPECT_EQ(prompter.Texts().join(QStringLiteral("\n--\n")).toStdString(), DamageText(kAskWhoMay).toStdString());
}

}  // namespace
