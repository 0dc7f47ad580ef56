// A set deleted, lost with its disk or left behind by a fresh install and made anew under its name
// carries an identity of its own, while its old backups and exports carry the old one: bringing the
// books back is what they are for. The user is asked, told what the program knows, and on yes the
// set takes the old identity with every year of it; where another set here carries it, or may carry
// it in a file that cannot be read, the set never shares one with another.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "accountsets/FormerNames.h"
#include "accountsets/IdentityTaking.h"
#include "accountsets/SetIdentity.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapRecovery.h"
#include "accountsets/WrapRename.h"
#include "admin/BackupNote.h"
#include "admin/SetTransfer.h"
#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"
#include "support/DamagedFiles.h"
#include "support/KillAtStep.h"
#include "SetIdentityFolder.h"

namespace {

const QString kAnewQuestion = QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？");

QByteArray AnewBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString AnewIdOf(const QString& setName, int year) {
  return ModAccountWrap::SetIdInside(ProgramFolder::WrapFilePath(setName, year));
}

class SetMadeAnewTest : public SetIdentityFolder {
 protected:
  // 甲 made with 2009, backed up (old.bak) and exported (<p>/导出), deleted, and made anew with
  // `years` (2009, then copies for later years, as the new year makes them).
  void LoseAndMakeAnew(int years = 1) {
    Create(set_);
    oldId_ = AnewIdOf(set_, 2009);
    ASSERT_FALSE(oldId_.isEmpty());
    old_ = BackUp(ClsWrap(set_, 2009), QStringLiteral("甲/old.bak"));
    QString why;
    ASSERT_TRUE(ModSetTransfer::ExportData(PathOf(QStringLiteral("导出")), &why)) << why.toStdString();
    prompter.Clear();
    prompter.Answer(Msg::Yes);
    ASSERT_EQ(ModAccountWrap::DeleteWrap(ClsWrap(set_, 2009)), ModAccountWrap::DeleteResult::SetDeleted)
        << prompter.Texts().join('|').toStdString();
    Create(set_);
    for (int year = 2010; year < 2009 + years; ++year) {
      const QString path = ProgramFolder::WrapFilePath(set_, year);
      ASSERT_TRUE(QFile::copy(ProgramFolder::WrapFilePath(set_, 2009), path));
      Exec(path, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='%1'").arg(year));
    }
    newId_ = AnewIdOf(set_, 2009);
    ASSERT_NE(newId_, oldId_);
    prompter.Clear();
  }

  // The restore of `file` over the open 2009, answered `answer`.
  ModRestore::Outcome Restore(const QString& file, int answer) {
    EXPECT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(set_, 2009))) << prompter.Texts().join('|').toStdString();
    prompter.Clear();
    prompter.Answer(answer);
    const ModRestore::Outcome outcome = ModRestore::Restore(file);
    ModAccountWrap::CloseWrap();
    return outcome;
  }

  // 甲 made, renamed 乙 (its year file still calls itself 甲 inside), backed up as the backup
  // window proposes (Back/乙/[moment]乙.bak, listed in 乙's list) and exported; 乙 deleted and
  // made anew under the name the user knew it by.
  void RenameThenLoseAndMakeAnew() {
    Create(set_);
    prompter.Clear();
    ASSERT_TRUE(ModAccountWrap::RenameSet(renamed_, ClsWrap(set_, 2009), nullptr)) << prompter.Texts().join('|').toStdString();
    oldId_ = AnewIdOf(renamed_, 2009);
    ASSERT_FALSE(oldId_.isEmpty());
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(renamed_, 2009))) << prompter.Texts().join('|').toStdString();
    old_ = ModBackup::DefaultBackupPath(renamed_);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(old_).absolutePath()));
    ASSERT_TRUE(ModBackup::Backup(old_)) << prompter.Texts().join('|').toStdString();
    ModAccountWrap::CloseWrap();
    QString why;
    ASSERT_TRUE(ModSetTransfer::ExportData(PathOf(QStringLiteral("导出")), &why)) << why.toStdString();
    prompter.Clear();
    prompter.Answer(Msg::Yes);
    ASSERT_EQ(ModAccountWrap::DeleteWrap(ClsWrap(renamed_, 2009)), ModAccountWrap::DeleteResult::SetDeleted)
        << prompter.Texts().join('|').toStdString();
    Create(renamed_);
    newId_ = AnewIdOf(renamed_, 2009);
    ASSERT_NE(newId_, oldId_);
    prompter.Clear();
  }

  const QString set_ = QStringLiteral("甲");
  const QString renamed_ = QStringLiteral("乙");
  QString oldId_, newId_, old_;
};

// Asked, saying whose the backup is and when it was made; no leaves the set as it was; yes restores
// it, and every year of the set takes its identity, so that the old set's other backups restore
// from then on without the question.
TEST_F(SetMadeAnewTest, ItsOldBackupIsAskedForAndRestoredAndTheSetTakesItsIdentity) {
  LoseAndMakeAnew(2);
  const QString another = PathOf(QStringLiteral("Back/甲/another.bak"));
  ASSERT_TRUE(QFile::copy(old_, another));
  const QByteArray before = AnewBytes(ProgramFolder::WrapFilePath(set_, 2009));

  EXPECT_EQ(Restore(old_, Msg::Cancel), ModRestore::Outcome::Cancelled);
  ASSERT_EQ(prompter.Texts().size(), 1);
  const QString asked = prompter.Texts().first();
  for (const QString& said : QStringList{QStringLiteral("所选备份的账套名称是【甲】，但它的账套标识与账套【甲】不同"),
                              QDir::toNativeSeparators(old_) + QStringLiteral("\n文件修改时间："),
                              QStringLiteral("这台计算机上没有别的账套使用它的账套标识。"),
                              QStringLiteral("是删除、丢失或重新安装后重新建立的"), kAnewQuestion}) {
    EXPECT_TRUE(asked.contains(said)) << said.toStdString() << "\n" << asked.toStdString();
  }
  EXPECT_EQ(AnewBytes(ProgramFolder::WrapFilePath(set_, 2009)), before);
  EXPECT_EQ(AnewIdOf(set_, 2009), newId_);
  EXPECT_EQ(AnewIdOf(set_, 2010), newId_);

  EXPECT_EQ(Restore(old_, Msg::OK), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  EXPECT_EQ(AnewIdOf(set_, 2009), oldId_);
  EXPECT_EQ(AnewIdOf(set_, 2010), oldId_);
  EXPECT_FALSE(QFileInfo::exists(ModAccountWrap::IdentityTakenNotePath(set_)));
  EXPECT_EQ(Restore(another, Msg::OK), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  EXPECT_TRUE(prompter.Texts().first().startsWith(kAnewQuestion)) << prompter.Texts().join('|').toStdString();
}

// What the program cannot tell it says: a backup of another name is another company's and refused;
// one whose identity a year file it cannot read may carry is restored once asked, and the set keeps
// its own, so that no two sets ever share one.
TEST_F(SetMadeAnewTest, WhatNoFileCanTellIsSaidAndNoTwoSetsShareAnIdentity) {
  LoseAndMakeAnew();
  const QString renamed = PathOf(QStringLiteral("Back/甲/renamed.bak"));
  ASSERT_TRUE(QFile::copy(old_, renamed));
  Exec(renamed, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='丁'"));
  EXPECT_EQ(Restore(renamed, Msg::OK), ModRestore::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("不能用所选文件恢复。\n所选文件属于另一个名为【丁】的账套，不是账套【甲】的备份：") +
                                          QDir::toNativeSeparators(renamed) +
                                          QStringLiteral("\n如果它是这个账套更名前的备份，请新建名为【丁】的账套，在其中恢复它；"
                                                         "否则选择账套【甲】2009年度的其它备份。")});

  // Another set whose only year cannot be read.
  Create(QStringLiteral("丙"));
  const QString unread = ProgramFolder::WrapFilePath(QStringLiteral("丙"), 2009);
  {
    QFile file(unread);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(0));
    file.write("not a database at all, not even its header");
  }
  EXPECT_EQ(Restore(old_, Msg::OK), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  const QString asked = prompter.Texts().value(0);
  EXPECT_TRUE(asked.contains(QDir::toNativeSeparators(unread))) << asked.toStdString();
  EXPECT_TRUE(asked.contains(QStringLiteral("仍使用它自己的账套标识"))) << asked.toStdString();
  EXPECT_EQ(AnewBytes(ProgramFolder::WrapFilePath(set_, 2009)).size() > 0, true);
  EXPECT_EQ(AnewIdOf(set_, 2009), newId_);
}

// A set renamed before it was lost: a rename leaves the name inside its files as it was, so its
// backups call themselves by the name it had first. One its backup list names was made under its
// name here, and is asked for; one brought on a stick says nothing of it, and the refusal says how
// to take it under the name it carries.
TEST_F(SetMadeAnewTest, ASetRenamedBeforeItWasLostTakesTheBackupsItsListNames) {
  Create(QStringLiteral("旧"));
  ASSERT_TRUE(ModAccountWrap::RenameSet(set_, ClsWrap(QStringLiteral("旧"), 2009), nullptr))
      << prompter.Texts().join('|').toStdString();
  const QString id = AnewIdOf(set_, 2009);
  const QString made = PathOf(QStringLiteral("Back/甲/[20261201090000]甲.bak"));
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(set_, 2009)));
  ASSERT_TRUE(ModBackup::Backup(made));
  ModAccountWrap::CloseWrap();
  const QString stick = PathOf(QStringLiteral("U盘/甲.bak"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(stick).absolutePath()));
  ASSERT_TRUE(QFile::copy(made, stick));
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  ASSERT_EQ(ModAccountWrap::DeleteWrap(ClsWrap(set_, 2009)), ModAccountWrap::DeleteResult::SetDeleted);
  Create(set_);

  EXPECT_EQ(Restore(stick, Msg::OK), ModRestore::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("不能用所选文件恢复。\n所选文件属于另一个名为【旧】的账套，不是账套【甲】的备份：") +
                                          QDir::toNativeSeparators(stick) +
                                          QStringLiteral("\n如果它是这个账套更名前的备份，请新建名为【旧】的账套，在其中恢复它；"
                                                         "否则选择账套【甲】2009年度的其它备份。")});
  EXPECT_EQ(Restore(made, Msg::OK), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  EXPECT_TRUE(prompter.Texts().value(0).contains(QStringLiteral("\n备份时间：2026-12-01 09:00:00\n")))
      << prompter.Texts().join('|').toStdString();
  EXPECT_TRUE(prompter.Texts().value(0).contains(QStringLiteral("它列在账套【甲】的备份清单中：")))
      << prompter.Texts().join('|').toStdString();
  EXPECT_EQ(AnewIdOf(set_, 2009), id);
}

// The restore killed at each step, and the start that settles it killed in turn: the set's years
// always agree on one identity, the old set's wherever the backup took the year's place.
TEST_F(SetMadeAnewTest, AKilledRestoreLeavesTheYearsOfOneIdentity) {
  const QStringList steps = KillTheWorkAndItsSettling(
      [&] {
        ModCommon::DeleteFolder(ProgramFolder::WrapFolder(set_));
        ModCommon::DeleteFolder(ModBackup::BackFolder(set_));
        ModCommon::DeleteFolder(PathOf(QStringLiteral("导出")));
        LoseAndMakeAnew(2);
      },
      [&] { Restore(old_, Msg::OK); },
      [] { ModAccountWrap::SettleInterruptedWork(); },
      [&](const QString& what) {
        SCOPED_TRACE(what.toStdString());
        const QString id2009 = AnewIdOf(set_, 2009);
        EXPECT_EQ(AnewIdOf(set_, 2010), id2009);
        if (AnewBytes(ProgramFolder::WrapFilePath(set_, 2009)).size() > 0 && id2009 != newId_) {
          EXPECT_EQ(id2009, oldId_);
        }
        EXPECT_FALSE(QFileInfo::exists(ModAccountWrap::IdentityTakenNotePath(set_)));
      });
  EXPECT_TRUE(steps.contains(QStringLiteral("identity taken: a year"))) << steps.join('|').toStdString();
}

// The converter's import of the old set's export: asked the same; yes brings it in, and the years
// here it does not bring take its identity too; the old backups then restore unasked.
TEST_F(SetMadeAnewTest, ItsOldExportIsAskedForAndImported) {
  LoseAndMakeAnew(2);
  prompter.Clear();
  prompter.Answer(Msg::No);
  auto outcome = ModSetTransfer::ImportSets(PathOf(QStringLiteral("导出")), {QStringLiteral("甲_2009")});
  EXPECT_EQ(outcome.result, ModSetTransfer::ImportResult::Refused);
  EXPECT_EQ(AnewIdOf(set_, 2009), newId_);
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts().first().contains(QStringLiteral("是删除、丢失或重新安装后重新建立的")))
      << prompter.Texts().first().toStdString();

  prompter.Clear();
  prompter.Answer(Msg::Yes);
  outcome = ModSetTransfer::ImportSets(PathOf(QStringLiteral("导出")), {QStringLiteral("甲_2009")});
  ASSERT_EQ(outcome.result, ModSetTransfer::ImportResult::Done) << outcome.why.toStdString();
  EXPECT_EQ(AnewIdOf(set_, 2009), oldId_);
  EXPECT_EQ(AnewIdOf(set_, 2010), oldId_);
  EXPECT_FALSE(QFileInfo::exists(ModAccountWrap::IdentityTakenNotePath(set_)));
  EXPECT_EQ(Restore(old_, Msg::OK), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  EXPECT_EQ(prompter.Texts().value(0), kAnewQuestion);
}

// A set renamed before it was lost keeps calling itself by its first name inside its files, and
// its backups with it; made anew under the name the user knew, its own backup, listed in its own
// list under that name, is asked for and brought back as the backup of a set deleted is.
TEST_F(SetMadeAnewTest, ASetRenamedBeforeItWasLostIsAskedForItsBackupAndRestored) {
  RenameThenLoseAndMakeAnew();
  ASSERT_TRUE(ModBackup::IsInList(renamed_, old_));
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(renamed_, 2009))) << prompter.Texts().join('|').toStdString();
  prompter.Clear();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModRestore::Restore(old_), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  ModAccountWrap::CloseWrap();
  const QString asked = prompter.Texts().value(0);
  EXPECT_TRUE(asked.contains(QStringLiteral("是删除、丢失或重新安装后重新建立的"))) << asked.toStdString();
  EXPECT_TRUE(asked.endsWith(kAnewQuestion)) << asked.toStdString();
  EXPECT_EQ(AnewIdOf(renamed_, 2009), oldId_);
}

// The same set's export carries its record of former names: the import knows by it that the name
// inside the files is one the set went by, asks, and brings the set back with its identity.
TEST_F(SetMadeAnewTest, ASetRenamedBeforeItWasLostIsAskedForItsExportAndImported) {
  RenameThenLoseAndMakeAnew();
  ASSERT_EQ(ModAccountWrap::ReadFormerNames(renamed_), std::optional<QStringList>(QStringList()));
  prompter.Answer(Msg::Yes);
  const auto outcome = ModSetTransfer::ImportSets(PathOf(QStringLiteral("导出")), {QStringLiteral("乙_2009")});
  EXPECT_EQ(outcome.result, ModSetTransfer::ImportResult::Done) << outcome.why.toStdString() << "\n"
                                                                 << outcome.told.toStdString();
  ASSERT_EQ(prompter.Texts().size(), 1) << prompter.Texts().join('|').toStdString();
  EXPECT_TRUE(prompter.Texts().first().contains(QStringLiteral("是删除、丢失或重新安装后重新建立的")))
      << prompter.Texts().first().toStdString();
  EXPECT_EQ(AnewIdOf(renamed_, 2009), oldId_);
  EXPECT_EQ(ModAccountWrap::FormerNames(renamed_), QStringList{set_});
}

// The restore that took the old set's identity kept the year it replaced as the set's own backup
// ("恢复前"): brought back to undo the restore, it is the set's, made since the set was made anew,
// and no question says otherwise; the set's years stay of one identity.
TEST_F(SetMadeAnewTest, TheYearKeptBeforeTheRestoreThatTookTheIdentityRestoresAsTheSetsOwn) {
  LoseAndMakeAnew(2);
  ASSERT_EQ(Restore(old_, Msg::OK), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  ASSERT_EQ(AnewIdOf(set_, 2009), oldId_);
  const QStringList kept = QDir(ModBackup::BackFolder(set_)).entryList({QStringLiteral("*恢复前.bak")}, QDir::Files);
  ASSERT_EQ(kept.size(), 1) << QDir(ModBackup::BackFolder(set_)).entryList().join('|').toStdString();
  const QString keptPath = ModBackup::BackFolder(set_) + QLatin1Char('/') + kept.first();
  ASSERT_TRUE(ModBackup::IsInList(set_, keptPath));

  EXPECT_EQ(Restore(keptPath, Msg::OK), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  EXPECT_EQ(prompter.Texts().value(0), kAnewQuestion) << prompter.Texts().join('|').toStdString();
  EXPECT_EQ(AnewIdOf(set_, 2009), AnewIdOf(set_, 2010));
  // The old set's other backups still restore as the set's own.
  EXPECT_EQ(Restore(old_, Msg::OK), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  EXPECT_EQ(prompter.Texts().value(0), kAnewQuestion) << prompter.Texts().join('|').toStdString();
}

// 甲 renamed 乙 and another company made as 甲, whose only year will not open: the backup 甲 made
// before its rename carries the identity 乙 carries here. The road of the year that will not open
// cannot say the set's own identity, but it knows whose the backup is: whether it refuses it, as
// the open set's road does, or asks, what it says names 乙, and nothing is replaced unasked.
TEST_F(SetMadeAnewTest, AYearThatWillNotOpenSaysWhichSetHereTheBackupBelongsTo) {
  Create(set_);
  const QString backup = BackUp(ClsWrap(set_, 2009), QStringLiteral("甲/[20090330090000]甲.bak"));
  prompter.Clear();
  ASSERT_TRUE(ModAccountWrap::RenameSet(renamed_, ClsWrap(set_, 2009), nullptr)) << prompter.Texts().join('|').toStdString();
  ASSERT_EQ(ModAccountWrap::FindSetCarrying(ModAccountWrap::SetIdInside(backup), set_).set, renamed_);
  Create(set_);
  const ClsWrap wrap(set_, 2009);
  DamageFile(wrap.FullPath(), FileDamage::CutInHalf);
  const QByteArray damaged = FileDigest(wrap.FullPath());
  prompter.Clear();
  prompter.Answer(Msg::Cancel);
  const ModRestore::Outcome outcome = ModRestore::RestoreUnopened(wrap, ModBackup::ChosenTarget(backup));
  EXPECT_TRUE(outcome == ModRestore::Outcome::Refused || outcome == ModRestore::Outcome::Cancelled);
  ASSERT_EQ(prompter.Texts().size(), 1) << prompter.Texts().join('|').toStdString();
  EXPECT_TRUE(prompter.Texts().first().contains(QStringLiteral("账套【乙】"))) << prompter.Texts().first().toStdString();
  EXPECT_EQ(FileDigest(wrap.FullPath()), damaged);
}

}  // namespace

namespace {

// The set's own export made between its making anew and taking its old backups' identity is its
// own: imported unasked, under the identity it carries now.
TEST_F(SetMadeAnewTest, ItsExportFromBeforeItTookTheIdentityIsImportedAsItsOwn) {
  LoseAndMakeAnew();
  QString why;
  ASSERT_TRUE(ModSetTransfer::ExportData(PathOf(QStringLiteral("新导出")), &why)) << why.toStdString();
  ASSERT_EQ(Restore(old_, Msg::OK), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  prompter.Clear();
  const auto outcome = ModSetTransfer::ImportSets(PathOf(QStringLiteral("新导出")), {QStringLiteral("甲_2009")});
  ASSERT_EQ(outcome.result, ModSetTransfer::ImportResult::Done) << outcome.why.toStdString();
  EXPECT_EQ(prompter.Texts(), QStringList{});
  EXPECT_EQ(AnewIdOf(set_, 2009), oldId_);
}

}  // namespace
