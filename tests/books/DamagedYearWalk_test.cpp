// A year whose file is damaged while the program has it open: what the program does with the year
// once a read has found it damaged.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "books/GeneralLedger.h"
#include "data/Database.h"
#include "report/GridModel.h"
#include "support/BooksFixture.h"
#include "support/DamagedFiles.h"
#include "vouchers/Posting.h"

namespace {

class DamagedYearWalk : public BooksFixture {
 protected:
  QString YearFile() const { return PathOf(QStringLiteral("DB/账簿/账簿_2009.qzr")); }

  // The damage and its remedy as the 主管 logged on here reads it.
  QString WalkDamageText() const {
    return QStringLiteral("账套【账簿】的年度文件已损坏，无法读取：") + YearFile() +
           QStringLiteral("\n账套【账簿】的备份文件在文件夹：") + PathOf(QStringLiteral("Back/账簿")) +
           QStringLiteral("\n请重新登录，在账套管理中选择这个年度，从备份恢复。");
  }

  // Each case on the same year, damaged afresh: the file as it stood before any damage.
  void Damage(const QString& object) {
    Database::CloseConnection();
    if (pristine_.isEmpty()) pristine_ = ReadBytes(YearFile());
    {
      QFile file(YearFile());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(pristine_), pristine_.size());
    }
    ZeroRootPage(object);
    prompter.Clear();
  }

  // Told once: one message, which ends in the damage and its remedy (an operation may put its own
  // line first), and never the program's own fault.
  void ExpectToldOnce() const {
    const QStringList told = prompter.Texts();
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_TRUE(told.first().endsWith(WalkDamageText())) << told.first().toStdString();
    EXPECT_FALSE(told.first().contains(QStringLiteral("程序发生内部错误"))) << told.first().toStdString();
  }

 private:
  QByteArray pristine_;
};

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
