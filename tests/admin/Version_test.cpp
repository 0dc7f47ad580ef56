/*
 * Checks how version strings are put together and shortened, and that the backup calls come back
 * empty or refused.
 */
#include <gtest/gtest.h>

#include "admin/Version.h"
#include "support/ScriptedPrompter.h"

namespace {

TEST(Version, WritesMinorAndRevisionWithFourDigits) {
  EXPECT_EQ(ModInet::FormatVersion(1, 501, 3), QStringLiteral("1.0501.0003"));
  EXPECT_EQ(ModInet::FormatVersion(12, 12345, 0), QStringLiteral("12.12345.0000"));
  EXPECT_EQ(ModInet::GetVersion(),
            ModInet::FormatVersion(ModInet::VersionMajor, ModInet::VersionMinor, ModInet::VersionRevision));
}

TEST(Version, BuildNumberDropsTheLeadingZeroOfTheMinor) {
  // Both results lose the major and the first two digits of the minor: 0501 leaves 1 and 0512
  // leaves 12, while the revision keeps its four digits.
  EXPECT_EQ(ModInet::BuildNumber(QStringLiteral("1.0501.0003")), QStringLiteral("1.0003"));
  EXPECT_EQ(ModInet::BuildNumber(QStringLiteral("1.0512.0003")), QStringLiteral("12.0003"));
}

TEST(Version, ThereIsNoBackupServer) {
  ScriptedPrompter prompter;
  EXPECT_EQ(ModInet::GetServerBackups(), QString());
  EXPECT_FALSE(ModInet::UploadBackup(QStringLiteral("a.bak")));
  EXPECT_FALSE(ModInet::DownloadBackup(QStringLiteral("a.bak")));
  // The next check indexes the first message, so a wrong count stops here.
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_FALSE(prompter.Messages()[0].text.isEmpty());
}

}  // namespace
