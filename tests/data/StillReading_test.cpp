// A database not the program's own is read without a byte written in or beside it: where it lies
// while nothing changes it, from its still copy once something does.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/DbConnection.h"
#include "data/StillReading.h"
#include "support/DamagedFiles.h"
#include "support/TempProgramFolder.h"

namespace {

class StillReadingTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    if (HasFatalFailure()) return;
    file = MakeSetFile(QStringLiteral("乙"), 2026);
    SetYear(QStringLiteral("2026"));
  }

  void SetYear(const QString& year) const {
    DbConnection db;
    ASSERT_TRUE(db.Open(file));
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND=?"), {year}), 1);
  }

  QString file;
};

const QString kYearAsked = QStringLiteral("SELECT AWI_KJND FROM TBL_AccountWrapInfo");

// Another program writes the file after the reading began: the answer is the file as it is now,
// from its copy, never a failure nor a mix of the two.
TEST_F(StillReadingTest, AFileChangedUnderTheReadingIsAskedAgainInItsCopy) {
  StillReading reading(file);
  ASSERT_NE(reading.Db(), nullptr);
  SetYear(QStringLiteral("2027"));
  const auto rows = reading.Ask(kYearAsked);
  ASSERT_TRUE(rows.has_value()) << reading.Db()->LastError().toStdString();
  EXPECT_EQ(rows->Value(0, 0).ToString(), QStringLiteral("2027"));
}

TEST_F(StillReadingTest, NothingIsWrittenBesideAFileReadWhereItLies) {
  const QByteArray before = FileDigest(file);
  const QStringList beside = QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden);
  // Nor in the data's folder, where a copy would have its work folder.
  const auto data = [this] {
    return QDir(PathOf(QStringLiteral("DB"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  };
  const QStringList dataBefore = data();
  {
    StillReading reading(file);
    const auto rows = reading.Ask(kYearAsked);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->Value(0, 0).ToString(), QStringLiteral("2026"));
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden), beside);
    EXPECT_EQ(data(), dataBefore);
  }
  EXPECT_EQ(FileDigest(file), before);
}

}  // namespace
