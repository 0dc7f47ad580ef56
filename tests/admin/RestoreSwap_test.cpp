// The two renames of a restore and the note before them: whatever stops them, and whatever state a
// kill leaves them in, the set's year file is the old one or the restored one, and the old one,
// where it was moved aside, is kept and listed once.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "admin/Backup.h"
#include "admin/BackupNote.h"
#include "admin/RestoreSwap.h"
#include "data/InTheWay.h"
#include "data/WorkNames.h"
#include "support/KillAtStep.h"
#include "support/TempProgramFolder.h"
#include "support/Unremovable.h"

namespace {

const QString kSet = QStringLiteral("演示");

class RestoreSwapTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("DB/演示"))));
    ASSERT_TRUE(QDir().mkpath(ModBackup::BackFolder(kSet)));
    swap_ = {kSet, PathOf(QStringLiteral("DB/演示/演示_2009.qzr")),
             ModBackup::BackFolder(kSet) + QStringLiteral("/[20090331102030]演示恢复前.bak"), 0};
    copy_ = WorkNames::Restoring(swap_.yearFile);
  }

  // The file's content; "" when it is not there.
  static QString Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  static void Write(const QString& path, const QString& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.toUtf8());
  }
  QStringList Listed() const { return ReadLines(QStringLiteral("Back/演示/DB_Back.txt")); }
  QString ListLine() const { return ListedLine(swap_.kept); }

  ModRestore::Swap swap_;
  QString copy_;
};

TEST_F(RestoreSwapTest, TheCopyTakesTheYearFilesPlaceAndTheYearFileIsKeptAndListed) {
  Write(swap_.yearFile, QStringLiteral("旧"));
  Write(copy_, QStringLiteral("新"));
  QString why;
  QString toUser;
  EXPECT_EQ(ModRestore::SwapIn(swap_, &why, &toUser), ModRestore::SwapOutcome::Done);
  EXPECT_EQ(Content(swap_.yearFile), QStringLiteral("新"));
  EXPECT_EQ(Content(swap_.kept), QStringLiteral("旧"));
  EXPECT_FALSE(QFileInfo::exists(copy_));
  EXPECT_EQ(Listed(), QStringList{ListLine()});
  EXPECT_FALSE(QFileInfo::exists(ModRestore::SwapNotePath(kSet)));
}

// The year file moved aside and the copy then refused its name (marked immutable): the year file
// goes back, and nothing is kept or listed. A file at the kept place is never moved over.
TEST_F(RestoreSwapTest, ARenameThatFailsLeavesTheYearFileInPlace) {
  const struct {
    const char* name;
    bool keptPlaceTaken;
    QString line;
  } cases[] = {
      {"a file at the kept place", true, InTheWay::kTargetTaken + swap_.kept},
      {"a copy that cannot take the year file's name", false, InTheWay::kCannotMove + copy_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(swap_.yearFile, QStringLiteral("旧"));
    Write(copy_, QStringLiteral("新"));
    if (c.keptPlaceTaken) Write(swap_.kept, QStringLiteral("别的"));
    std::optional<Unremovable> pinned;
    if (!c.keptPlaceTaken) {
      pinned.emplace(copy_);
      if (!pinned->Held()) GTEST_SKIP() << "the immutable flag needs root and a file system that keeps it";
    }
    QString why;
    QString toUser;
    EXPECT_EQ(ModRestore::SwapIn(swap_, &why, &toUser), ModRestore::SwapOutcome::Failed);
    pinned.reset();
    EXPECT_EQ(toUser, c.line);
    EXPECT_EQ(Content(swap_.yearFile), QStringLiteral("旧"));
    EXPECT_EQ(Content(swap_.kept), c.keptPlaceTaken ? QStringLiteral("别的") : QString());
    EXPECT_EQ(Listed(), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(ModRestore::SwapNotePath(kSet)));
    QFile::remove(swap_.kept);
    QFile::remove(copy_);
  }
}

// A note met after a kill at each step, or with a file it names gone since: the year file in place
// is the old one before the first rename and the restored one from it on, the kept file is listed
// once after the list's earlier lines, and the note goes; with neither the year file nor the kept
// one there, nothing is guessed and the note stays.
TEST_F(RestoreSwapTest, ANoteIsSettledFromWhatStandsBesideTheYearFile) {
  const struct {
    const char* step;        // where the restore was killed
    const char* goneSince;   // "copy", "kept" or nullptr
    bool settled;
    const char* yearAfter;   // the year file's content, nullptr for none
    bool keptAfter;
  } cases[] = {
      {"restore.noted", nullptr, true, "旧", false},
      {"restore.kept", nullptr, true, "新", true},
      {"restore.replaced", nullptr, true, "新", true},
      {"restore.kept listed", nullptr, true, "新", true},
      {"restore.kept", "copy", true, "旧", false},
      {"restore.kept", "kept", false, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.step) + (c.goneSince ? std::string(", then gone: ") + c.goneSince : std::string()));
    for (const QString& path : {swap_.yearFile, copy_, swap_.kept, ModBackup::ListPath(kSet)}) QFile::remove(path);
    Write(swap_.yearFile, QStringLiteral("旧"));
    Write(copy_, QStringLiteral("新"));
    ASSERT_TRUE(ModBackup::AppendToList(kSet, PathOf(QStringLiteral("earlier.bak"))));
    swap_.listSize = ModBackup::ListSize(kSet);
    ASSERT_TRUE(RunKilledAtStep(c.step, [&] { ModRestore::SwapIn(swap_, nullptr, nullptr); }).killed);
    if (c.goneSince) QFile::remove(QLatin1String(c.goneSince) == QLatin1String("copy") ? copy_ : swap_.kept);

    EXPECT_EQ(ModRestore::SettleInterruptedSwap(kSet), c.settled);
    EXPECT_EQ(Content(swap_.yearFile), QString::fromUtf8(c.yearAfter));
    EXPECT_EQ(QFileInfo::exists(swap_.kept), c.keptAfter);
    QStringList listed{QStringLiteral("earlier.bak\r")};
    if (c.keptAfter) listed << ListLine();
    EXPECT_EQ(Listed(), listed);
    EXPECT_EQ(QFileInfo::exists(ModRestore::SwapNotePath(kSet)), !c.settled);
    EXPECT_EQ(QFileInfo::exists(copy_), !c.settled);
    QFile::remove(ModRestore::SwapNotePath(kSet));
  }
}

}  // namespace
