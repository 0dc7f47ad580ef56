// The upgrade from an update drive (a temporary folder stands in for the volume): which drive is
// taken, which versions are staged, what a failure or a cut leaves in Update, and the statistics
// copied onto the drive in the drive mode.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "admin/DriveUpgrade.h"
#include "admin/WrapStatistics.h"
#include "app/StartChecks.h"
#include "data/ProgramFolder.h"
#include "support/KillAtStep.h"
#include "support/RefusedWrites.h"
#include "support/TempProgramFolder.h"

namespace {

const QString kNoDrive = QStringLiteral("没有找到升级U盘。请插入根目录下有 Update/Client 文件夹和 Update/version.txt 文件的U盘后再试。");

class DriveUpgrade : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(drive_.isValid());
    // A root that is no drive comes first: the lookup passes over it.
    ModUdriveAuth::SetDriveRootLister([this] { return QStringList{other_.path(), drive_.path() + QLatin1Char('/')}; });
  }
  void TearDown() override {
    ModUdriveAuth::SetDriveRootLister({});
    TempProgramFolder::TearDown();
  }

  QString Drive() const { return drive_.path(); }
  static void Put(const QString& path, const QByteArray& content) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  // The drive offers `version` with these client files.
  void MakeDrive(const QByteArray& version, const std::map<QString, QByteArray>& files = kNewFiles) const {
    Put(Drive() + QStringLiteral("/Update/version.txt"), version + "\r\n");
    QDir().mkpath(Drive() + QStringLiteral("/Update/Client"));
    for (const auto& [name, content] : files) Put(Drive() + QStringLiteral("/Update/Client/") + name, content);
  }
  QString Staged(const QString& name) const { return PathOf(QStringLiteral("Update/") + name); }
  static bool HasMarker() { return QFileInfo::exists(ModStartup::PendingUpgradeMarker()); }

  // Any file an upgrade carries arrives as it is: hidden ones, names that look like a copy's
  // leftovers, a database that is only a placeholder.
  static inline const std::map<QString, QByteArray> kNewFiles{
      {QStringLiteral("Quorvane"), QByteArray(70000, 'n')},
      {QStringLiteral("bill/script.ss6"), "<scripts/>"},
      {QStringLiteral("SysLoad"), "new updater"},
      {QStringLiteral(".config"), "hidden"},
      {QStringLiteral("lib/x.new"), "not a leftover"},
      {QStringLiteral("DB/Template/Template.qzr"), "no database yet"},
  };

 private:
  QTemporaryDir drive_;
  QTemporaryDir other_;
};

TEST_F(DriveUpgrade, TheLookupTakesTheFirstRootWithClientFilesAndAVersion) {
  EXPECT_FALSE(ModUdriveAuth::FindUpdateDrive(QStringLiteral("P-1")).has_value());
  QDir().mkpath(Drive() + QStringLiteral("/Update/Client"));
  EXPECT_FALSE(ModUdriveAuth::FindUpdateDrive(QStringLiteral("P-1")).has_value()) << "no version offered";
  MakeDrive(" 1.0010.0002 ");
  const auto drive = ModUdriveAuth::FindUpdateDrive(QStringLiteral("P-1"));
  ASSERT_TRUE(drive.has_value());
  EXPECT_EQ(drive->Root, Drive());
  EXPECT_EQ(drive->Offered, QStringLiteral("1.0010.0002"));
}

TEST_F(DriveUpgrade, VersionsCompareByTheirNumbers) {
  const struct {
    const char* running;
    const char* offered;
    bool current;
  } cases[] = {
      {"1.9", "1.10", false},         {"1.10", "1.9", true},   {"1.0009.0001", "1.0009.0001", true},
      {"1.0009.0001", "1.0010.0000", false}, {"2.0000.0000", "10.0000.0000", false}, {"1.2", "1.2.0", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModUdriveAuth::IsVersionCurrent(QString::fromLatin1(c.running), QString::fromLatin1(c.offered)), c.current)
        << c.running << " against " << c.offered;
  }
}

TEST_F(DriveUpgrade, ANewerVersionIsStagedAndMarked) {
  Put(Staged(QStringLiteral("Quorvane")), "old program");
  Put(Staged(QStringLiteral("keep.txt")), "not on the drive");
  // The updater the drive replaces is a program; its new version must stay one.
  Put(Staged(QStringLiteral("SysLoad")), "old updater");
  QFile::setPermissions(Staged(QStringLiteral("SysLoad")), QFile::permissions(Staged(QStringLiteral("SysLoad"))) |
                                                               QFileDevice::ExeOwner);
  Put(ModStartup::PendingUpgradeMarker(), "left by an earlier download");
  MakeDrive("1.10");

  ASSERT_TRUE(ModUdriveAuth::UpgradeFromDrive(QStringLiteral("P-1"), QStringLiteral("1.9")));
  EXPECT_TRUE(prompter.Messages().empty());
  for (const auto& [name, content] : kNewFiles) EXPECT_EQ(Read(Staged(name)), content) << name.toStdString();
  EXPECT_EQ(Read(Staged(QStringLiteral("keep.txt"))), QByteArray("not on the drive"));
  EXPECT_TRUE(QFile::permissions(Staged(QStringLiteral("SysLoad"))) & QFileDevice::ExeOwner);
  EXPECT_EQ(Read(ModStartup::PendingUpgradeMarker()), QByteArray()) << "the marker is made anew, empty";
  EXPECT_FALSE(QFileInfo::exists(Staged(QStringLiteral(".staging"))));
}

TEST_F(DriveUpgrade, TheSameOrAnOlderVersionIsNotStaged) {
  const struct {
    const char* running;
    QByteArray offered;
  } cases[] = {{"1.10", "1.9"}, {"1.0009.0001", "1.0009.0001"}, {"1.0009.0001", "1.0008.9999"}};
  for (const auto& c : cases) {
    prompter.Clear();
    MakeDrive(c.offered);
    EXPECT_FALSE(ModUdriveAuth::UpgradeFromDrive(QStringLiteral("P-1"), QString::fromLatin1(c.running)));
    ASSERT_EQ(prompter.Texts(), QStringList{QStringLiteral("当前版本已是最新版本。")}) << c.running;
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
    EXPECT_FALSE(QFileInfo::exists(Staged(QStringLiteral("Quorvane"))));
    EXPECT_FALSE(HasMarker());
  }
}

TEST_F(DriveUpgrade, WithoutADriveTheUserIsToldAndNothingIsStaged) {
  EXPECT_FALSE(ModUdriveAuth::UpgradeFromDrive(QStringLiteral("P-1"), QStringLiteral("1.0")));
  EXPECT_EQ(prompter.Texts(), QStringList{kNoDrive});
  EXPECT_FALSE(HasMarker());
}

TEST_F(DriveUpgrade, AFailureWhileCopyingLeavesNoMarkerAndTheOldFilesWhole) {
  const struct {
    const char* name;
    std::function<void()> arrange;
    bool refuseWrites;
  } cases[] = {
      {"the volume takes no bytes", [] {}, true},
      {"a folder stands where a file goes",
       [this] { ASSERT_TRUE(QDir().mkpath(Staged(QStringLiteral("SysLoad/inside")))); }, false},
      {"the marker's folder is a file",
       [this] {
         QDir(Staged(QStringLiteral("download"))).removeRecursively();
         Put(Staged(QStringLiteral("download")), "in the way");
       },
       false},
  };
  for (const auto& c : cases) {
    prompter.Clear();
    QDir(PathOf(QStringLiteral("Update"))).removeRecursively();
    Put(Staged(QStringLiteral("Quorvane")), "old program");
    MakeDrive("1.10");
    c.arrange();
    bool staged = true;
    if (c.refuseWrites) {
      RefusedWrites refused(PathOf(QStringLiteral("Update")));
      staged = ModUdriveAuth::UpgradeFromDrive(QStringLiteral("P-1"), QStringLiteral("1.9"));
    } else {
      staged = ModUdriveAuth::UpgradeFromDrive(QStringLiteral("P-1"), QStringLiteral("1.9"));
    }
    EXPECT_FALSE(staged) << c.name;
    ASSERT_EQ(prompter.Texts(), QStringList{QStringLiteral("写入文件失败。")}) << c.name;
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
    EXPECT_FALSE(HasMarker()) << c.name;
    const QByteArray program = Read(Staged(QStringLiteral("Quorvane")));
    EXPECT_TRUE(program == "old program" || program == kNewFiles.at(QStringLiteral("Quorvane"))) << c.name;
    EXPECT_FALSE(QFileInfo::exists(Staged(QStringLiteral(".staging")))) << c.name;
  }
}

TEST_F(DriveUpgrade, ACutAtAnyStepLeavesWholeFilesAndAMarkerOnlyWithAllOfThem) {
  MakeDrive("1.10");
  const auto arrange = [this] {
    QDir(PathOf(QStringLiteral("Update"))).removeRecursively();
    Put(Staged(QStringLiteral("Quorvane")), "old program");
    Put(Staged(QStringLiteral("SysLoad")), "old updater");
    // An earlier upgrade waits, complete: while it is being replaced it must not count as complete.
    Put(ModStartup::PendingUpgradeMarker(), "");
  };
  const auto work = [] { ModUdriveAuth::UpgradeFromDrive(QStringLiteral("P-1"), QStringLiteral("1.9")); };
  const QStringList steps = KillAtEveryStep(arrange, work, [this](const QString& step) {
    // With the marker: all the new files, or the earlier upgrade untouched (cut while staging).
    const bool marked = HasMarker();
    const bool untouched =
        Read(Staged(QStringLiteral("Quorvane"))) == "old program" && Read(Staged(QStringLiteral("SysLoad"))) == "old updater";
    for (const auto& [name, content] : kNewFiles) {
      const QByteArray now = Read(Staged(name));
      if (marked && untouched) {
        EXPECT_TRUE(now == "<missing>" || name == QStringLiteral("Quorvane") || name == QStringLiteral("SysLoad"))
            << step.toStdString() << ": " << name.toStdString() << " came in under the earlier marker";
      } else if (marked) {
        EXPECT_EQ(now, content) << step.toStdString() << ": " << name.toStdString() << " with the marker";
      } else {
        EXPECT_TRUE(now == content || now == "old program" || now == "old updater" || now == "<missing>")
            << step.toStdString() << ": " << name.toStdString() << " is cut short";
      }
    }
  });
  EXPECT_GE(steps.size(), 4) << steps.join(u',').toStdString();
  // The run that was not cut staged everything; a later run clears what a cut left.
  EXPECT_TRUE(HasMarker());
  for (const auto& [name, content] : kNewFiles) EXPECT_EQ(Read(Staged(name)), content);
  EXPECT_FALSE(QFileInfo::exists(Staged(QStringLiteral(".staging"))));
}

TEST_F(DriveUpgrade, TheStatisticsGoToTheDrivesConfigFolder) {
  const QString copy = Drive() + QStringLiteral("/Config/AccountWrapInfo.qzr");
  // No update drive: nothing is copied and nothing said.
  ModUpdateWrapInfo::CopyStatisticsToDrive(QStringLiteral("P-1"));
  EXPECT_FALSE(QFileInfo::exists(copy));
  EXPECT_TRUE(prompter.Messages().empty());

  MakeDrive("1.10");
  Put(copy, "an older copy");
  ModUpdateWrapInfo::CopyStatisticsToDrive(QStringLiteral("P-1"));
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(Read(copy), Read(ModUpdateWrapInfo::StatisticsPath()));
  EXPECT_GT(Read(copy).size(), 0);
}

}  // namespace
