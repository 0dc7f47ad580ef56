/*
 * Exercises the cached collection of leaf accounts: how it is rebuilt from TBL_Account, handed to
 * readers and filtered. TimAccount_Timer rebuilds at once, while GetAccountData(true) only leaves
 * a rebuild pending until the event loop has run long enough. GetAccountDic hands out a shared
 * pointer, and a rebuild puts a new collection in place of the old one without touching what a
 * reader holds. Rows added by SQL do not reach the cache by themselves, so a test has to trigger a
 * rebuild before it expects them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "accounts/AccountSetup.h"
#include "accounts/LeafAccountCache.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "ChartFixture.h"

namespace {

class LeafCache : public ChartFixture {
 protected:
  void SetUp() override {
    ChartFixture::SetUp();
    // 2171 has children and is no leaf, so these four accounts give three entries.
    SmallChart({{"1001", "现金"}, {"2171", "应交税金"}, {"217101", "应交增值税"}, {"217102", "未交增值税"}});
  }
  // The letter after the code is 'a' for 1001 and 217101 alike, whatever the level, and the blank
  // at the end belongs to the item.
  static QStringList Keys(const AccountDic& dic) {
    QStringList keys;
    for (const auto& e : dic.Entries()) keys << e.key + QLatin1Char('=') + e.item;
    return keys;
  }
};

TEST_F(LeafCache, HoldsTheLeavesInCodeOrderWithTheirFullNames) {
  ModAccountCache::TimAccount_Timer();
  EXPECT_EQ(Keys(*ModAccountCache::GetAccountDic()),
            (QStringList{QStringLiteral("1001a=现金 "), QStringLiteral("217101a=应交税金 - 应交增值税 "),
                         QStringLiteral("217102a=应交税金 - 未交增值税 ")}));
}

TEST_F(LeafCache, AReaderKeepsTheCollectionItWasGiven) {
  ModAccountCache::TimAccount_Timer();
  const std::shared_ptr<AccountDic> before = ModAccountCache::GetAccountDic();
  AddAccount(QStringLiteral("1002"), QStringLiteral("银行存款"));
  ModAccountCache::TimAccount_Timer();
  EXPECT_EQ(before->Count(), 3);
  EXPECT_EQ(ModAccountCache::GetAccountDic()->Count(), 4);
}

TEST_F(LeafCache, AnEmptyChartGivesAnEmptyCache) {
  Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_Account"));
  ModAccountCache::TimAccount_Timer();
  EXPECT_EQ(ModAccountCache::GetAccountDic()->Count(), 0);
}

TEST_F(LeafCache, ADeferredRebuildComesOnceAfterAPause) {
  ModAccountCache::TimAccount_Timer();
  AddAccount(QStringLiteral("1002"), QStringLiteral("银行存款"));
  ModAccountCache::GetAccountData(true);
  ModAccountCache::GetAccountData(true);
  EXPECT_TRUE(ModAccountCache::IsRebuildPending());
  // Nothing has run the event loop yet, so readers still get the three old entries.
  EXPECT_EQ(ModAccountCache::GetAccountDic()->Count(), 3);
  QElapsedTimer clock;
  clock.start();
  // The pending rebuild needs processEvents to come about; the limit of 3000 ms keeps a rebuild
  // that never comes from hanging the test.
  while (ModAccountCache::IsRebuildPending() && clock.elapsed() < 3000) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  // The clock starts after the second request, so it can show slightly less than the real pause.
  EXPECT_GE(clock.elapsed(), 250);
  EXPECT_EQ(ModAccountCache::GetAccountDic()->Count(), 4);
  // A direct rebuild drops a pending one.
  ModAccountCache::GetAccountData(true);
  ModAccountCache::TimAccount_Timer();
  EXPECT_FALSE(ModAccountCache::IsRebuildPending());
}

TEST_F(LeafCache, FiltersByCodePrefixOrNamePart) {
  ModAccountCache::TimAccount_Timer();
  // The shared pointer is gone after this line and only the cache keeps the collection alive: no
  // rebuild may come before the last use of dic.
  const AccountDic& dic = *ModAccountCache::GetAccountDic();
  const auto codes = [&](const QString& text) {
    QStringList list;
    for (const auto& e : ModAccountCache::Filter(dic, text)) list << ModAccountCache::DisplayText(e);
    return list;
  };
  EXPECT_EQ(codes(QStringLiteral("2171")), (QStringList{QStringLiteral("217101 - 应交税金 - 应交增值税 "),
                                                        QStringLiteral("217102 - 应交税金 - 未交增值税 ")}));
  EXPECT_EQ(codes(QStringLiteral("应交税金")).size(), 2);
  EXPECT_EQ(codes(QStringLiteral("1001")), QStringList{QStringLiteral("1001 - 现金 ")});
  EXPECT_EQ(codes(QString()).size(), 3);
  EXPECT_TRUE(codes(QStringLiteral("001")).isEmpty());  // a code matches from its start only
}

TEST_F(LeafCache, OpeningASetFillsFullNamesAndTheCache) {
  ModAccountSetup::InstallOpenedHandler();
  // A second install must not change the outcome.
  ModAccountSetup::InstallOpenedHandler();
  ModAccountWrap::PrepareOpenedWrap();
  EXPECT_EQ(ModAccountCache::GetAccountDic()->Count(), 3);
  // The stored full name lacks the closing blank that the cache's items carry.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ACC_Name_Detail FROM TBL_Account WHERE ACC_Code = '217101'")),
            QStringLiteral("应交税金 - 应交增值税"));
}

}  // namespace
