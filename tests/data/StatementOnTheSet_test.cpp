// A writer of one statement whose set another program holds, or renamed or deleted while this one
// had it open: the user is told that, once, and not that the program failed inside.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "data/BusyText.h"
#include "data/DbConnection.h"
#include "data/OtherProgram.h"
#include "data/ProgramFolder.h"
#include "entry/SimpleTemplateChecks.h"
#include "entry/SimpleTemplateRecord.h"
#include "masterdata/CustomerEntry.h"
#include "masterdata/RateEntry.h"
#include "support/CaseNames.h"
#include "vouchers/VoucherFixture.h"

namespace {

const QString kHeldByAnother = QStringLiteral("账套【演示】被其它程序使用，请关闭后重试。");
const QString kGoneFromUnder = QStringLiteral("账套【演示】的数据文件已被其它程序更名、删除或替换，请重新打开账套。");

QString SetFolder() { return ProgramFolder::WrapFolder(QStringLiteral("演示")); }

class StatementOnTheSet : public VoucherFixture {
 protected:
  void TearDown() override {
    DbConnection::SetLockWait(5000);
    VoucherFixture::TearDown();
  }
};

struct Writer {
  const char* what;
  std::function<bool()> write;  // whether it was told written
  const char* table;            // where it writes
};

// What happened to the set meanwhile, and what the user is to be told of it.
struct Fate {
  const char* what;
  std::function<void()> befall;
  const QString* told;
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.what; }
void PrintTo(const Fate& f, std::ostream* os) { *os << f.what; }

class StatementFailure : public StatementOnTheSet,
                         public ::testing::WithParamInterface<std::tuple<Writer, Fate>> {};

TEST_P(StatementFailure, TellsTheSetsFateOnceAndWritesNothing) {
  const auto& [writer, fate] = GetParam();
  const int before = Count(QString::fromLatin1(writer.table));
  // Another program's write transaction, for the busy set; held while the writer runs.
  DbConnection other;
  OtherProgram::StandIn(other);
  fate.befall();
  if (fate.told == &kHeldByAnother) {
    // The engine's wait for a lock, cut from seconds to a moment for the test.
    Database::CloseConnection();
    DbConnection::SetLockWait(100);
    ASSERT_TRUE(other.Open(ProgramFolder::WrapFilePath(QStringLiteral("演示"), 2009)) && other.Begin() &&
                other.Execute(QStringLiteral("UPDATE TBL_Range SET Flag = Flag")) >= 0);
  }
  prompter.Clear();
  EXPECT_FALSE(writer.write());
  EXPECT_EQ(prompter.Texts(), QStringList{*fate.told}) << prompter.Texts().join(u'|').toStdString();
  other.Close();
  EXPECT_EQ(Count(QString::fromLatin1(writer.table)), before);
}

INSTANTIATE_TEST_SUITE_P(
    OneStatement, StatementFailure,
    ::testing::Combine(
        ::testing::Values(
            Writer{"a party's save",
                   [] {
                     return ModCustomer::SaveCustomer({QStringLiteral("K9"), QStringLiteral("丁"), 1}, true).result ==
                            ModMasterData::SaveResult::Saved;
                   },
                   "tbl_Customer"},
            Writer{"a currency's save",
                   [] {
                     RateEntry entry{QStringLiteral("NEW"), QString(), QStringLiteral("EUR"), QStringLiteral("欧元"),
                                     QDate(2009, 1, 1), QStringLiteral("9.5")};
                     return ModRateEntry::SaveRate(entry).saved;
                   },
                   "TBL_Rate"},
            Writer{"a simple entry template's save",
                   [] {
                     SimpleTemplateChecks::Entries entries{SimpleTemplateChecks::kNew, 0, QStringLiteral("提现"),
                                                           QStringLiteral("1001"), QStringLiteral("1002")};
                     return SimpleTemplateRecord::Save(entries, QStringLiteral("付"), QString());
                   },
                   "tbl_SummaryAccountant"}),
        ::testing::Values(Fate{"busy", [] {}, &kHeldByAnother},
                          Fate{"renamed",
                               [] { ASSERT_TRUE(QDir().rename(SetFolder(), SetFolder() + QStringLiteral("改"))); },
                               &kGoneFromUnder},
                          Fate{"deleted",
                               [] { ASSERT_TRUE(QDir(SetFolder()).removeRecursively()); },
                               &kGoneFromUnder})),
    [](const auto& info) {
      return CaseNames::Readable(std::string(std::get<0>(info.param).what) + " " + std::get<1>(info.param).what,
                                 info.index);
    });

}  // namespace
