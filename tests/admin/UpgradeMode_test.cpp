// The upgrade mode file: what its first line reads as, and the save that replaces it whole or
// not at all.

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "admin/UpgradeMode.h"
#include "data/FileHelpers.h"
#include "support/RefusedWrites.h"
#include "support/TempProgramFolder.h"

namespace {

// Goes to the mode file as raw bytes, past the code under test, so that line ends and leftovers
// are compared exactly.
class UpgradeModeFile : public TempProgramFolder {
 protected:
  // No text mode, so a CR LF reaches the disk as given. The file closes when the function returns,
  // before the code under test opens it.
  static void Write(const QByteArray& content) {
    QFile file(ModUpgradeMode::FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  // The marker tells a file that cannot be opened from an empty one, which gives empty bytes.
  static QByteArray Content() {
    QFile file(ModUpgradeMode::FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
};

TEST_F(UpgradeModeFile, AMissingFileIsMadeEmptyAndReadsManual) {
  QFile::remove(ModUpgradeMode::FilePath());
  EXPECT_EQ(ModUpgradeMode::GetUpdateMethod(), ModUpgradeMode::Manual);
  // Empty content rather than the marker shows that the read itself created the file.
  EXPECT_EQ(Content(), QByteArray());
}

// Ties go to the even number: 2.5 and 1.5 both read as 2, while 1.6 rounds up to 2. Only the first
// line counts, so an empty line before a 1 gives 0. Text that is no number gives 0, and so does
// 99999999999, which is beyond a 32-bit int.
TEST_F(UpgradeModeFile, TheFirstLineReadsAsItsNumberRoundedHalfToEven) {
  const struct {
    QByteArray content;
    int mode;
  } cases[] = {
      {"", 0},         {"0\r\n", 0}, {"1", 1},     {"  2\r\n1", 2}, {"1.6", 2},  {"2.5", 2},
      {"1.5", 2},      {"0.4", 0},   {"5\r\n", 5}, {"-1", -1},      {"abc", 0},  {"\r\n1", 0},
      {"99999999999", 0},
  };
  for (const auto& c : cases) {
    Write(c.content);
    EXPECT_EQ(ModUpgradeMode::GetUpdateMethod(), c.mode) << c.content.constData();
  }
}

TEST_F(UpgradeModeFile, EachModeIsSavedAsOneLineAndReadBack) {
  Write("2\r\nsomething after");
  // A read-only file is replaced as well, and the new one can be replaced again.
  ASSERT_TRUE(ModCommon::SetFileAttr(ModUpgradeMode::FilePath(), ModCommon::FileAttr::ReadOnly));
  for (const int mode : {ModUpgradeMode::Automatic, ModUpgradeMode::FromDrive, ModUpgradeMode::Manual}) {
    ASSERT_TRUE(ModUpgradeMode::SaveUpdateMethod(mode)) << mode;
    // The whole content is compared, so the old second line must be gone after the first save.
    EXPECT_EQ(Content(), QByteArray::number(mode) + "\r\n");
    EXPECT_EQ(ModUpgradeMode::GetUpdateMethod(), mode);
  }
  // With no file to replace, the save has to create one.
  QFile::remove(ModUpgradeMode::FilePath());
  ASSERT_TRUE(ModUpgradeMode::SaveUpdateMethod(ModUpgradeMode::FromDrive));
  EXPECT_EQ(Content(), QByteArray("2\r\n"));
}

TEST_F(UpgradeModeFile, ARefusedWriteAnswersFalseAndTheOldFileStands) {
  Write("1\r\n");
  const QString folder = QFileInfo(ModUpgradeMode::FilePath()).path();
  // Listed before the refused save, so that an extra file left beside the old one shows up in the
  // comparison below.
  const QStringList before = QDir(folder).entryList(QDir::Files);
  {
    RefusedWrites refused(folder);
    EXPECT_FALSE(ModUpgradeMode::SaveUpdateMethod(ModUpgradeMode::FromDrive));
  }
  EXPECT_EQ(Content(), QByteArray("1\r\n"));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), before) << "no temporary file is left behind";
  EXPECT_EQ(ModUpgradeMode::GetUpdateMethod(), ModUpgradeMode::Automatic);
}

}  // namespace
