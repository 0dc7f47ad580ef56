// The upgrade from an update drive (a temporary folder, listed as a volume on a removable drive,
// stands in for it): which volume is taken, which versions are staged, with which modes, what a
// failure or a cut leaves in Update, and the statistics copied onto the drive in the drive mode.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <map>
#include <sys/mount.h>
#include <unistd.h>

#include "admin/DriveUpgrade.h"
#include "admin/PendingUpgrade.h"
#include "admin/RemovableDrives.h"
#include "admin/UpdateFolder.h"
#include "admin/WrapStatistics.h"
#include "data/ProgramFolder.h"
#include "support/FakeVolumes.h"
#include "support/KillAtStep.h"
#include "support/LoopDrives.h"
#include "support/RefusedWrites.h"
#include "support/TempProgramFolder.h"

namespace {

const QString kNoDrive = QStringLiteral("没有找到升级U盘。请插入根目录下有 Update/Client 文件夹和 Update/version.txt 文件的U盘后再试。");

class DriveUpgrade : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(drive_.isValid());
    // A volume that is no update drive comes first: the lookup passes over it.
    volumes_.Add(other_.path(), FakeVolumes::Kind::FixedPartition);
    volumes_.Add(drive_.path(), FakeVolumes::Kind::RemovablePartition);
  }

  QString Drive() const { return drive_.path(); }
  // A volume's root that would be an update drive were it on a removable drive: a newer version
  // and a runnable updater, as anyone may leave in a folder all can write.
  static void MakeTempting(const QString& root) {
    Put(root + QStringLiteral("/Update/version.txt"), "99.0\n");
    Put(root + QStringLiteral("/Update/Client/SysLoad"), "#!/bin/sh\n");
    QFile::setPermissions(root + QStringLiteral("/Update/Client/SysLoad"), QFileDevice::Permissions(0x7777));
  }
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
  static bool HasMarker() { return QFileInfo::exists(ProgramFolder::PendingUpgradeMarker()); }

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
  FakeVolumes volumes_;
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

// Only the system's removable flag makes a volume an update drive, whatever the volume holds: a
// folder anyone may write mounted on its own, a share, a second disk are never one.
TEST_F(DriveUpgrade, OnlyAVolumeOnARemovableDriveIsAnUpdateDrive) {
  const struct {
    const char* name;
    FakeVolumes::Kind kind;
    bool taken;
  } cases[] = {
      {"a stick's partition", FakeVolumes::Kind::RemovablePartition, true},
      {"a card without partitions", FakeVolumes::Kind::RemovableDisk, true},
      {"a fixed disk's partition", FakeVolumes::Kind::FixedPartition, false},
      {"a fixed disk", FakeVolumes::Kind::FixedDisk, false},
      {"a loop device", FakeVolumes::Kind::Loop, false},
      {"a tmpfs", FakeVolumes::Kind::Tmpfs, false},
      {"a network share", FakeVolumes::Kind::NetworkShare, false},
      {"an overlay", FakeVolumes::Kind::Overlay, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeVolumes volumes;
    QTemporaryDir volume;
    // A label with a blank: the mount table spells it "\040".
    const QString root = volume.path() + QStringLiteral("/MY DISK");
    MakeTempting(root);
    volumes.Add(root, c.kind);
    const auto drive = ModUdriveAuth::FindUpdateDrive(QStringLiteral("P-1"));
    EXPECT_EQ(drive.has_value(), c.taken);
    if (drive) {
      EXPECT_EQ(drive->Root, root);
    }
    prompter.Clear();
    EXPECT_EQ(ModUdriveAuth::UpgradeFromDrive(QStringLiteral("P-1"), QStringLiteral("1.0")), c.taken);
    EXPECT_EQ(HasMarker(), c.taken);
    QDir(PathOf(QStringLiteral("Update"))).removeRecursively();
  }
}

// Real volumes as the system mounts them, read from the system's own tables: a tmpfs mounted where
// anyone may write, and a disk image on a loop device, each with a newer version and an updater.
TEST_F(DriveUpgrade, RealTmpfsAndLoopVolumesAreNeverTaken) {
  const ModRemovableDrives::SystemTables system;
  ModRemovableDrives::SetSystemTables(system);
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs or a loop device needs root";
  QTemporaryDir place;
  const QString tmpfs = place.path() + QStringLiteral("/tmpfs");
  QDir().mkpath(tmpfs);
  if (::mount("quorvane-test", QFile::encodeName(tmpfs).constData(), "tmpfs", 0, "mode=1777") != 0) {
    GTEST_SKIP() << "this machine allows no tmpfs mount: " << std::strerror(errno);
  }
  const auto unmount = qScopeGuard([&tmpfs] { ::umount2(QFile::encodeName(tmpfs).constData(), MNT_DETACH); });
  MakeTempting(tmpfs);
  const auto listed = [](const QString& root) {
    for (const auto& mount : ModRemovableDrives::ReadMountTable(ModRemovableDrives::SystemTables{}.mountTable)) {
      if (mount.mountPoint == root) return true;
    }
    return false;
  };
  ASSERT_TRUE(listed(tmpfs)) << "the mount table lists the tmpfs";
  EXPECT_FALSE(ModRemovableDrives::RemovableMountPoints().contains(tmpfs));
  auto drive = ModUdriveAuth::FindUpdateDrive(QStringLiteral("P-1"));
  EXPECT_FALSE(drive && drive->Root == tmpfs);

  LoopDrives loops(place.path() + QStringLiteral("/images"), {QStringLiteral("UPDATE")});
  const QString loop = place.path() + QStringLiteral("/loop");
  if (!loops.Ready() || !loops.Mount(0, loop)) {
    GTEST_SKIP() << "the tmpfs was passed over; no loop device could be mounted here (needs mkfs.ext4 and /dev/loop*)";
  }
  MakeTempting(loop);
  ASSERT_TRUE(listed(loop)) << "the mount table lists the loop device";
  EXPECT_FALSE(ModRemovableDrives::RemovableMountPoints().contains(loop));
  drive = ModUdriveAuth::FindUpdateDrive(QStringLiteral("P-1"));
  EXPECT_FALSE(drive && (drive->Root == tmpfs || drive->Root == loop));
  loops.PullOut(loop);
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
  Put(ProgramFolder::PendingUpgradeMarker(), "left by an earlier download");
  MakeDrive("1.10");

  ASSERT_TRUE(ModUdriveAuth::UpgradeFromDrive(QStringLiteral("P-1"), QStringLiteral("1.9")));
  EXPECT_TRUE(prompter.Messages().empty());
  for (const auto& [name, content] : kNewFiles) EXPECT_EQ(Read(Staged(name)), content) << name.toStdString();
  EXPECT_EQ(Read(Staged(QStringLiteral("keep.txt"))), QByteArray("not on the drive"));
  EXPECT_TRUE(QFile::permissions(Staged(QStringLiteral("SysLoad"))) & QFileDevice::ExeOwner);
  EXPECT_EQ(Read(ProgramFolder::PendingUpgradeMarker()), QByteArray()) << "the marker is made anew, empty";
  EXPECT_FALSE(QFileInfo::exists(Staged(QStringLiteral(".staging"))));
}

// What comes from a drive gets the program's modes, never the drive's: the owner's alone, and
// runnable only where the program starts it. What the update folder keeps for itself (the marker's
// folder) is not taken from the drive, and a link on it is refused.
TEST_F(DriveUpgrade, StagedFilesGetTheProgramsOwnModes) {
  MakeDrive("1.10", {{QStringLiteral("SysLoad"), "updater"},
                     {QStringLiteral("ManagerSysLoad"), "manager updater"},
                     {QStringLiteral("Quorvane"), "program"},
                     {QStringLiteral("lib/tool"), "tool"},
                     {QStringLiteral("download/update.txt"), ""},
                     {QStringLiteral("download/drive.txt"), "{}"}});
  const QFileDevice::Permissions all(0x7777);
  for (const char* name : {"SysLoad", "ManagerSysLoad", "Quorvane", "lib/tool", "lib"}) {
    ASSERT_TRUE(QFile::setPermissions(Drive() + QStringLiteral("/Update/Client/") + QString::fromLatin1(name), all));
  }
  // An older release left the updater and a folder open to everyone.
  Put(Staged(QStringLiteral("SysLoad")), "old updater");
  QFile::setPermissions(Staged(QStringLiteral("SysLoad")), all);

  ASSERT_TRUE(ModUdriveAuth::UpgradeFromDrive(QStringLiteral("P-1"), QStringLiteral("1.9")));
  const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const auto runnable = owner | QFileDevice::ExeOwner;
  const struct {
    const char* name;
    QFileDevice::Permissions mode;
  } expected[] = {{"SysLoad", runnable}, {"ManagerSysLoad", runnable}, {"Quorvane", owner},
                  {"lib/tool", owner},   {"lib", runnable},           {"", runnable}};
  const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  for (const auto& e : expected) {
    const QFileDevice::Permissions mode = QFile::permissions(Staged(QString::fromLatin1(e.name)));
    EXPECT_EQ(mode & (owner | QFileDevice::ExeOwner | others), e.mode) << e.name;
  }
  EXPECT_EQ(Read(Staged(QStringLiteral("SysLoad"))), QByteArray("updater"));
  EXPECT_EQ(Read(ProgramFolder::PendingUpgradeMarker()), QByteArray()) << "the marker is the program's own";
  const auto origin = ModPendingUpgrade::ReadDriveOrigin();
  ASSERT_TRUE(origin.has_value());
  EXPECT_EQ(origin->drive, Drive());
  EXPECT_EQ(origin->version, QStringLiteral("1.10"));

  // A link on the drive would bring in what it points at here: the upgrade is refused.
  prompter.Clear();
  ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("DB/Config/Config.qzr")), Drive() + QStringLiteral("/Update/Client/config")));
  QFile::remove(ProgramFolder::PendingUpgradeMarker());
  EXPECT_FALSE(ModUdriveAuth::UpgradeFromDrive(QStringLiteral("P-1"), QStringLiteral("1.9")));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("写入文件失败。")});
  EXPECT_FALSE(HasMarker());
}

// A download staged over a drive's upgrade that has not run replaces only the files it brings: the
// drive's updater still waits among them, so the next start still asks about the drive, in the
// automatic mode too, until the user has said 是 once.
TEST_F(DriveUpgrade, ADownloadStagedOverADrivesUpgradeLeavesItAskedAbout) {
  MakeDrive("1.10", {{QStringLiteral("SysLoad"), "the drive's updater"}});
  ASSERT_TRUE(ModUdriveAuth::UpgradeFromDrive(QStringLiteral("P-1"), QStringLiteral("1.9")));
  QTemporaryDir download;
  Put(download.filePath(QStringLiteral("Quorvane")), "downloaded");
  const auto stageDownload = [&download] {
    ASSERT_TRUE(ModUpdateFolder::Install(download.path()));
    ASSERT_TRUE(ModUpdateFolder::WriteMarker());
  };
  stageDownload();
  ASSERT_EQ(Read(Staged(QStringLiteral("SysLoad"))), QByteArray("the drive's updater"));

  prompter.Clear();
  prompter.Answer(Msg::No);
  EXPECT_FALSE(ModPendingUpgrade::AgreeToRun(true));
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_TRUE(prompter.Messages()[0].text.contains(Drive())) << prompter.Messages()[0].text.toStdString();

  prompter.Clear();
  prompter.Answer(Msg::Yes);
  EXPECT_TRUE(ModPendingUpgrade::AgreeToRun(true));
  EXPECT_EQ(prompter.Messages().size(), 1u);

  // What the user agreed to no longer needs the question; a later download is taken as any is.
  prompter.Clear();
  stageDownload();
  EXPECT_TRUE(ModPendingUpgrade::AgreeToRun(true));
  EXPECT_TRUE(prompter.Messages().empty());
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
    Put(ProgramFolder::PendingUpgradeMarker(), "");
  };
  const auto work = [] { ModUdriveAuth::UpgradeFromDrive(QStringLiteral("P-1"), QStringLiteral("1.9")); };
  const QStringList steps = KillAtEveryStep(arrange, work, [this](const QString& step) {
    // With the marker: all the new files, or the earlier upgrade untouched (cut while staging).
    const bool marked = HasMarker();
    // A file of the drive's in the update folder is known to be one at every step: a download
    // staged later would otherwise bring it to run unasked.
    if (Read(Staged(QStringLiteral(".config"))) == "hidden") {
      EXPECT_TRUE(ModPendingUpgrade::ReadDriveOrigin().has_value()) << step.toStdString() << ": the drive is forgotten";
    }
    const bool untouched =
        Read(Staged(QStringLiteral("Quorvane"))) == "old program" && Read(Staged(QStringLiteral("SysLoad"))) == "old updater";
    for (const auto& [name, content] : kNewFiles) {
      const QByteArray now = Read(Staged(name));
      if (marked && untouched) {
        EXPECT_TRUE(now == "<missing>" || name == QStringLiteral("Quorvane") || name == QStringLiteral("SysLoad"))
            << step.toStdString() << ": " << name.toStdString() << " came in under the earlier marker";
      } else if (marked) {
        EXPECT_EQ(now, content) << step.toStdString() << ": " << name.toStdString() << " with the marker";
        // The next start asks about it by the drive's name, never runs it unasked.
        EXPECT_TRUE(ModPendingUpgrade::ReadDriveOrigin().has_value()) << step.toStdString();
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
