/*
 * Tests that the timer starts the downloader once, on the eleventh counted tick, and passes it the
 * current set and year.
 */
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "admin/ExternalPrograms.h"
#include "app/MainTimer.h"
#include "support/AppTestFolder.h"

namespace {

TEST(UpgradeTicker, StartsTheDownloaderOnceOnTheEleventhTick) {
  ModMainTimer::UpgradeTicker ticker;
  std::vector<int> starts;
  // Runs on to 30 to show that it does not start again, at tick 22 for instance.
  for (int tick = 1; tick <= 30; ++tick) {
    if (ticker.Tick(true)) starts.push_back(tick);
  }
  EXPECT_EQ(starts, std::vector<int>{11});
}

TEST(UpgradeTicker, CountsNothingInTheManualModes) {
  ModMainTimer::UpgradeTicker ticker;
  for (int tick = 0; tick < 20; ++tick) EXPECT_FALSE(ticker.Tick(false));
  EXPECT_EQ(ticker.Count(), 0);
}

class MainTimer : public AppTestFolder {};

TEST_F(MainTimer, TheDownloaderGetsSetAndYear) {
  ModCommon::SetCurrentWrap(ClsWrap(QStringLiteral("星光"), 2009));
  const QString downloader = ExternalPrograms::Downloader();
  QFile file(downloader);
  // An empty executable file is enough, since the start is only recorded in started.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QFile::setPermissions(downloader, QFile::ReadOwner | QFile::ExeOwner);
  ModMainTimer::UpgradeTicker& ticker = ModMainTimer::Ticker();
  // Ticker() is shared by the whole program, so it is reset before and after the test.
  ticker = {};
  for (int tick = 0; tick < 15; ++tick) ModMainTimer::OnTick(true);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, downloader);
  EXPECT_EQ(started[0].second, QStringList{QStringLiteral("星光,2009")});
  ticker = {};
}

}  // namespace
