#include "admin/Restore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>

#include "accountsets/AccountWrap.h"
#include "accountsets/FormerNames.h"
#include "accountsets/IdentityTaking.h"
#include "accountsets/SetIdentity.h"
#include "accountsets/UnopenedWrap.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "admin/Backup.h"
#include "admin/BackupJournal.h"
#include "admin/BackupNote.h"
#include "admin/ListedBackups.h"
#include "admin/NotOwnYear.h"
#include "admin/ReplacedYear.h"
#include "admin/RestoreSwap.h"
#include "admin/RestoreTexts.h"
#include "admin/YearsApart.h"
#include "admin/Rights.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/FileModes.h"
#include "data/DbFiles.h"
#include "data/DbStillCopy.h"
#include "data/FileHelpers.h"
#include "data/FileHolders.h"
#include "data/InTheWay.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/Volumes.h"
#include "data/WorkNames.h"
#include "data/User.h"
#include "data/YearSchema.h"
#include "platform/Clock.h"
#include "platform/LockFiles.h"
#include "platform/StepPoints.h"

namespace ModRestore {
namespace {

bool Fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

void Say(const ModBackup::StatusSink& status, const QString& text) {
  if (status) status(text);
}

// The set name, fiscal year and set identity a year file carries about itself; the identity ""
// in a file made before it was kept.
struct Identity {
  QString name;
  int year = 0;
  QString id;
};

std::optional<Identity> IdentityOf(DbConnection& db, QString* why) {
  const auto row = db.Query(QStringLiteral("SELECT AWI_AccountWrapName, AWI_KJND FROM TBL_AccountWrapInfo"));
  if (!row) {
    Fail(why, db.LastError());
    return std::nullopt;
  }
  if (row->RecordCount() != 1) {
    Fail(why, QStringLiteral("the file holds no set information"));
    return std::nullopt;
  }
  bool ok = false;
  const int year = row->Value(0, 1).ToString().trimmed().toInt(&ok);
  return Identity{row->Value(0, 0).ToString().trimmed(), ok ? year : 0, ModAccountWrap::ReadSetId(db).id};
}

// The names the set filed as `wrap` calls itself by inside its files, for a year file that can no
// longer say its own: a rename leaves the name inside every year file and backup as it was, and a
// year made after a rename takes the new one. The name it is filed under, the names its renames
// recorded, its other years' and the newest listed backup of the year's are all its own. A record
// that cannot be read adds none, and *unreadRecord gets the user's line naming it.
QStringList InsideNames(const ClsWrap& wrap, QString* unreadRecord) {
  QStringList names{wrap.Named.trimmed()};
  names << ModAccountWrap::ReadFormerNames(wrap.Named, unreadRecord).value_or(QStringList());
  for (const QString& year : ModAccountWrap::GetWrapYears(wrap.Named)) {
    const QString file = ProgramFolder::WrapFilePath(wrap.Named, year.toInt());
    if (year.toInt() == wrap.Yeared || !QFileInfo(file).isFile()) continue;
    if (const QString name = ModAccountWrap::NameInside(file); !name.isEmpty()) names << name;
  }
  // The backup is the user's file: its name comes from the copy its year was read from.
  if (const QString name = ModBackup::LastListedBackup(wrap.Named, wrap.Yeared).nameInside; !name.isEmpty()) {
    names << name;
  }
  names.removeDuplicates();
  return names;
}

// Said under the refusal of a backup that calls itself by a name the damaged year's set is not
// known to have gone by: the year file cannot say its own, and the set's record of its names, named,
// holds no such name, is not there, or cannot be read (`unreadRecord`, the line that says why).
QString UnknownNameLines(const ClsWrap& wrap, const QString& named, const QString& unreadRecord) {
  const QString record = QDir::toNativeSeparators(ModAccountWrap::FormerNamesPath(wrap.Named));
  const QString lead = QStringLiteral("年度文件已损坏，读不出其中的账套名称：") + QDir::toNativeSeparators(wrap.FullPath()) +
                       QLatin1Char('\n');
  if (!unreadRecord.isEmpty()) return lead + unreadRecord + QStringLiteral("\n不能确认所选文件属于这个账套。");
  if (!QFileInfo(ModAccountWrap::FormerNamesPath(wrap.Named)).isFile()) {
    return lead + QStringLiteral("没有账套【") + wrap.Named + QStringLiteral("】曾用名称的记录（") + record +
           QStringLiteral("），不能确认所选文件属于这个账套。");
  }
  return lead + QStringLiteral("账套【") + wrap.Named + QStringLiteral("】曾用名称的记录（") + record +
         QStringLiteral("）中没有【") + named + QStringLiteral("】，不能确认所选文件属于这个账套。");
}

// Said above the restore's question where the set can say no identity of its own (its year damaged,
// or made before identities were kept, and no other year of it says one) and the backup carries
// one: only its name tied it to the set, and a set deleted and made again under that name left
// backups no file can tell from its own. The user, who knows which set was whose, answers; a
// refusal would shut the set's only year away.
QString JudgedByNameLines(const ClsWrap& wrap, bool damaged, const QString& backup, const QString& nameInside) {
  QString named = QDir::toNativeSeparators(backup);
  // A backup the program made carries its moment in its name.
  const QDateTime made = ModBackup::MomentInName(QFileInfo(backup).fileName());
  if (made.isValid()) named += QStringLiteral("\n备份时间：") + made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return (damaged ? QStringLiteral("年度文件已损坏，不能说明它属于哪个账套：\n")
                  : QStringLiteral("年度文件没有记录它属于哪个账套：\n")) +
         QDir::toNativeSeparators(wrap.FullPath()) +
         QStringLiteral("\n所选备份只能按账套名称判断，无法确认它属于这个账套（同名账套删除后重新建立时，旧账套的备份也是这个名称）：\n") +
         named + QStringLiteral("\n备份中的账套名称：【") + nameInside + QStringLiteral("】");
}

// What the restore makes of a backup whose year and schema are the set's and whose identity is
// another's.
struct IdentityDecision {
  bool restore = false;
  QString told;      // why it is refused
  QString remedy;    // what the user can do instead
  QString taking;    // the identity the set takes with it, where it restores
  QString question;  // said above the restore's question, where it restores
};

// Another set here carrying the backup's identity owns it, and the backup restores there; one
// calling itself by none of the set's names is another company's. One called by a name of the set,
// whose identity no set here carries, is most likely the set's own from before it was made anew
// (deleted, lost with a disk, installed afresh): no file can tell, the user knows, and is asked.
// `knownNames`: the names a damaged year's set goes by; otherwise its name, the name inside the open
// year and its record of former names.
IdentityDecision DecideOtherIdentity(const ClsWrap& wrap, const Identity& own, const BackupJudgement& judged,
                                     const QString& source, const std::optional<QStringList>& knownNames) {
  IdentityDecision decided;
  const QString shown = QDir::toNativeSeparators(source);
  const ModAccountWrap::SetIdCarrier carrier = ModAccountWrap::FindSetCarrying(judged.otherId, wrap.Named);
  if (!carrier.set.isEmpty()) {
    decided.told = QStringLiteral("所选文件是账套【") + carrier.set + QStringLiteral("】的备份，不是账套【") + wrap.Named +
                   QStringLiteral("】的备份：") + shown;
    decided.remedy = OtherSetRemedy(carrier.set, wrap.Named, wrap.Yeared);
    return decided;
  }
  // Carried by no other set here, the set's own from before it took its old backups' identity (the
  // copy kept of the year a restore replaced among them): restored as its own, under its identity now.
  if (ModAccountWrap::IdentitiesGivenUp(wrap.Named).contains(judged.otherId)) {
    decided.restore = true;
    return decided;
  }
  QString unreadRecord;
  QStringList names = knownNames.value_or(QStringList{wrap.Named, own.name});
  if (!knownNames) names << ModAccountWrap::ReadFormerNames(wrap.Named, &unreadRecord).value_or(QStringList());
  // A rename leaves the name inside every file as it was: a backup the set's list names was made
  // under one of its names here, whatever name it carries inside.
  QString listedIn;
  for (const QString& named : names) {
    if (listedIn.isEmpty() && ModBackup::IsInList(named, source)) listedIn = named;
  }
  if (!names.contains(judged.nameInside) && listedIn.isEmpty()) {
    decided.told = QStringLiteral("所选文件属于另一个名为【") + judged.nameInside + QStringLiteral("】的账套，不是账套【") +
                   wrap.Named + QStringLiteral("】的备份：") + shown;
    // Without the record, a name the set gave up cannot be told from another company's.
    if (!unreadRecord.isEmpty()) decided.told += QLatin1Char('\n') + unreadRecord;
    // The set made anew under another name than its books had: under that name it takes them.
    decided.remedy = QStringLiteral("如果它是这个账套更名前的备份，请新建名为【") + judged.nameInside +
                     QStringLiteral("】的账套，在其中恢复它；否则") + ChooseOtherLine(wrap.Named, wrap.Yeared).mid(1);
    return decided;
  }
  decided.restore = true;
  decided.question = QStringLiteral("所选备份的账套名称是【") + judged.nameInside + QStringLiteral("】，但它的账套标识与账套【") +
                     wrap.Named + QStringLiteral("】不同，不是这个账套建立以后所做的备份：\n") + BackupNamed(source);
  if (!listedIn.isEmpty()) {
    decided.question += QStringLiteral("\n它列在账套【") + listedIn + QStringLiteral("】的备份清单中：") +
                        QDir::toNativeSeparators(ModBackup::ListPath(listedIn));
  }
  if (carrier.NoneForCertain()) {
    decided.taking = judged.otherId;
    decided.question += QStringLiteral("\n这台计算机上没有别的账套使用它的账套标识。如果账套【") + wrap.Named +
                        QStringLiteral("】是删除、丢失或重新安装后重新建立的，它就是原来账套的备份。\n恢复后，账套【") + wrap.Named +
                        QStringLiteral("】改用它的账套标识，原来账套的其它备份也都可以用来恢复。");
  } else {
    decided.question += QLatin1Char('\n') + carrier.unread.Told() + QStringLiteral("\n不能确认没有别的账套使用它的账套标识，恢复后，账套【") +
                        wrap.Named + QStringLiteral("】仍使用它自己的账套标识。");
  }
  return decided;
}

// Said above the restore's question where a year file that could not be read may be another set's
// carrying the backup's identity, and the year restored takes a fresh one.
QString FreshIdentityLines(const ModAccountWrap::FreshWhereTaken& fresh) {
  if (!fresh.Unread().Unread()) return QString();
  return fresh.Unread().Told() + QStringLiteral("\n不能确认没有别的账套使用所选备份的账套标识，恢复后，这个年度使用新的账套标识。");
}

// Everything a copy under construction can leave behind.
void Discard(const QString& path) {
  QFile::remove(path);
  DbFiles::RemoveCompanions(path);
}

void LogFailure(const QString& why) { ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmBackup"), why)); }

// Said under "不是有效的备份文件？" of a file that is no database, or one without the set's
// information, and of a database that fails the engine's check.
const QString kNoYearFile = QStringLiteral("所选文件不是本程序的年度文件。");
const QString kDamagedBackup = QStringLiteral("所选文件已损坏，不能用来恢复。");


// How long a restore waits for a backup of the set to finish.
constexpr int kRestoreWaitMs = 30000;

// Said under "恢复成功" where the year file replaced did not pass the check.
const QString kDamagedKeptLine = QStringLiteral("恢复前的年度文件已损坏，没有列为备份，另存为：");

enum class Replaced { Done, OtherDrive, InUse, Failed };

// The year file moved aside into the set's backup folder and the restore's copy put in its place
// (RestoreSwap.h), the folder held meanwhile so that no backup lists or settles in it, an earlier
// restore's note settled first. The reason in *why and the user's line in *inTheWay on Failed.
Replaced MoveAsideAndReplace(const ClsWrap& wrap, const QString& kept, KeptAs keptAs, QString* why,
                             QString* inTheWay) {
  const QString backFolder = ModBackup::BackFolder(wrap.Named);
  const auto fail = [why](const QString& reason) {
    *why = reason;
    return Replaced::Failed;
  };
  if (!ModCommon::CreateFolder(backFolder)) return fail(QStringLiteral("cannot create ") + backFolder);
  const Platform::FolderLock backups(backFolder, kRestoreWaitMs);
  if (!backups.Held()) return fail(QStringLiteral("another backup keeps ") + backFolder);
  if (!SettleInterruptedSwap(wrap.Named)) {
    *inTheWay = UnsettledSwapText(wrap.Named);
    if (inTheWay->isEmpty()) *inTheWay = InTheWay::kWorkFileInTheWay + SwapNotePath(wrap.Named);
    return fail(QStringLiteral("an earlier restore is unfinished"));
  }
  // A log or journal beside the year file now is another program's, which would be played into
  // the new file: no rename while anybody has the old one open.
  if (DbFiles::HasCompanions(wrap.FullPath())) return Replaced::InUse;
  const Swap swap{wrap.Named, wrap.FullPath(), kept, ModBackup::ListSize(wrap.Named), keptAs};
  switch (SwapIn(swap, why, inTheWay)) {
    case SwapOutcome::Done: return Replaced::Done;
    case SwapOutcome::OtherDrive: return Replaced::OtherDrive;
    case SwapOutcome::Failed: break;
  }
  return Replaced::Failed;
}

// Said under "恢复成功" where the set's year before or year after exists: the restore has replaced
// the year their openings were carried from, or which carried its own from the year before.
QString YearsApartLines(const ClsWrap& wrap) {
  const auto exists = [&wrap](int year) { return QFileInfo::exists(ProgramFolder::WrapFilePath(wrap.Named, year)); };
  return ModYearsApart::Lines(ModYearsApart::ReplacedBy::Restore, wrap.Yeared, exists(wrap.Yeared - 1),
                              exists(wrap.Yeared + 1))
      .join(QLatin1Char('\n'));
}

// The new year file is in place: the user logs on anew, and the set is let go only now. A year
// file it replaced that is kept apart from the backups is named (`keptApart`, the lines that say
// where and why); a next year whose openings came from the year replaced is named too.
Outcome Restored(const ClsWrap& wrap, const ModBackup::StatusSink& status, const QString& keptApart) {
  // Still held: the set's other years take the identity the user let the backup bring.
  const QString notTaken = ModAccountWrap::SettleIdentityTaken(wrap.Named);
  ModAccountWrap::CloseWrap();
  Say(status, QStringLiteral("恢复成功。"));
  QString kept = keptApart;
  if (!notTaken.isEmpty()) kept = InTheWay::Under(kept, notTaken + QStringLiteral("\n系统下次启动时将继续让这个账套的各个年度使用恢复的备份的账套标识。"));
  const QString done = InTheWay::Under(QStringLiteral("恢复成功，请重新登录。"), kept);
  ModCommon::ShowMsg(InTheWay::Under(done, YearsApartLines(wrap)), Msg::OKOnly + Msg::Information);
  return Outcome::Restored;
}

// On another drive, a year file kept apart is copied as it stands to where it is kept: no backup of
// it is made or listed, for it would not pass a backup's check.
bool KeepApartCopy(const QString& yearFile, const QString& kept, QString* why, QString* inTheWay) {
  if (ModCommon::CopyWhole(yearFile, kept, why)) return true;
  const QString folder = QFileInfo(kept).absolutePath();
  *inTheWay = ModFile::HasRoomFor(yearFile, folder) ? ModBackup::Unwritable(kept) : InTheWay::kDiskFull + folder;
  return false;
}

// The restore over the year file of the open set (ModCommon::CurrentWrap); `reopens`: whatever
// stops it opens the set again, as it was open when it began.
Outcome RestoreOpenSet(const ModBackup::Target& chosen, const ModBackup::StatusSink& status, bool reopens);

// A year file another account keeps this user from writing is his only to read: the rename that
// restores it would put a file of his own in its place, which that account, whose set it is, might
// then not write or even read. One its own owner keeps read-only is replaced as ever: he may
// change its mode anyway.
bool OnlyToRead(const QString& yearFile) {
  const QFileInfo file(yearFile);
  return file.exists() && file.ownerId() != ::geteuid() &&
         ::access(QFile::encodeName(yearFile).constData(), W_OK) != 0 && errno == EACCES;
}

// Another account's year file that this user may write is replaced by a file of his own, carrying
// what the program lets its files carry (FileModes): where that lets neither everybody nor the
// file's own group write it, the account whose set it is could no longer open it. Its name
// (or number), "" where the restore leaves it its set.
QString OwnerShutOutBy(const QString& yearFile) {
  const QFileInfo file(yearFile);
  if (!file.exists() || file.ownerId() == ::geteuid()) return {};
  const mode_t mode = FileModes::NewFileMode();
  struct stat folder {};
  const bool handsOn = ::stat(QFile::encodeName(file.absolutePath()).constData(), &folder) == 0 &&
                       (folder.st_mode & S_ISGID) != 0;
  const gid_t group = handsOn ? folder.st_gid : ::getegid();
  if ((mode & S_IWOTH) != 0 || ((mode & S_IWGRP) != 0 && group == file.groupId())) return {};
  return file.owner().isEmpty() ? QString::number(file.ownerId()) : file.owner();
}

}  // namespace

BackupJudgement JudgeBackup(const QString& file, const QString& setName, int year, bool yearOpen, const QString& setId) {
  BackupJudgement judged;
  DbConnection db;
  if (!ModBackup::IsSoundDatabase(file, &judged.why, &db)) {
    judged.told = DbFiles::BeginsAsDatabase(file) ? kDamagedBackup : kNoYearFile;
    return judged;
  }
  const auto version = db.Query(QStringLiteral("PRAGMA user_version"));
  if (!version) {
    judged.why = db.LastError();
    return judged;
  }
  const int fileVersion = version->Value(0, 0).ToInt();
  if (fileVersion > ProgramFolder::NewestYearVersion()) {
    judged.told = QStringLiteral("所选文件由较新版本的程序生成。");
    judged.remedy = QStringLiteral("请用较新版本的程序恢复它，或") + ChooseOtherLine(setName, year).mid(1);
    judged.why = QStringLiteral("made by a newer program (schema %1)").arg(fileVersion);
    return judged;
  }
  const auto identity = IdentityOf(db, &judged.why);
  if (!identity) {
    judged.told = kNoYearFile;
    return judged;
  }
  judged.nameInside = identity->name;
  // Both carry the identity their set was made with: that decides, whatever names either has gone
  // by since. A set made under a name another set gave up is not that set; nor, until the user says
  // so, is a set made anew under the name of one deleted or lost.
  const bool byIdentity = !setId.isEmpty() && !identity->id.isEmpty();
  if (!byIdentity && identity->name != setName.trimmed()) {
    judged.told = QStringLiteral("所选文件是账套【") + identity->name + QStringLiteral("】的备份。");
    if (QFileInfo(ProgramFolder::WrapFolder(identity->name)).isDir()) {
      judged.remedy = OtherSetRemedy(identity->name, setName, year);
    }
    judged.why = QStringLiteral("a backup of the set ") + identity->name;
    return judged;
  }
  if (identity->year != year) {
    judged.told = (yearOpen ? QStringLiteral("所选文件是%1年度的备份，当前打开的是%2年度。")
                            : QStringLiteral("所选文件是%1年度的备份，要恢复的是%2年度。"))
                      .arg(identity->year)
                      .arg(year);
    if (!byIdentity || identity->id == setId) judged.remedy = OtherYearRemedy(setName, identity->year, year);
    judged.why = QStringLiteral("a backup of the year %1").arg(identity->year);
    return judged;
  }
  // A trigger or a view of somebody else's would act on every entry made in the year from now on.
  if (!YearSchema::IsOwn(db, QStringLiteral("所选文件"), &judged.why, &judged.told)) return judged;
  if (byIdentity && identity->id != setId) {
    judged.otherId = identity->id;
    judged.why = QStringLiteral("a backup of another set named ") + identity->name + QStringLiteral(" (set ") +
                 identity->id + QStringLiteral(", this set ") + setId + QLatin1Char(')');
    return judged;
  }
  judged.own = true;
  return judged;
}

Outcome Restore(const QString& file, const ModBackup::StatusSink& status) {
  return Restore(ModBackup::ChosenTarget(file), status);
}

Outcome Restore(const ModBackup::Target& chosen, const ModBackup::StatusSink& status) {
  return RestoreOpenSet(chosen, status, true);
}

bool MayRestoreUnopened() {
  const ClsUser* user = ModCommon::CurrentUser();
  return user && ModRights::Allows(ModRights::Operation::BackupRestore, user->UserAuth, true);
}

Outcome RestoreUnopened(const ClsWrap& wrap, const ModBackup::Target& chosen, const ModBackup::StatusSink& status) {
  if (!MayRestoreUnopened()) {
    ModCommon::ShowMsg(ModRights::kRefusal);
    return Outcome::NotAllowed;
  }
  if (!ModAccountWrap::HoldUnopenedWrap(wrap, QStringLiteral("恢复这个账套"))) return Outcome::InUse;
  const Outcome outcome = RestoreOpenSet(chosen, status, false);
  // The set was never opened: whatever the restore did, nobody holds it now.
  ModAccountWrap::CloseWrap();
  return outcome;
}

namespace {

Outcome RestoreOpenSet(const ModBackup::Target& chosen, const ModBackup::StatusSink& status, bool reopens) {
  if (!ModRights::Check(ModRights::Operation::BackupRestore)) return Outcome::NotAllowed;
  const QString source = chosen.path.trimmed();
  // Another stick of the same label at the same mount point holds a file of that name as well,
  // and the disk below an empty mount point may too: neither is the backup the user chose.
  if (!chosen.drive.mountRoot.isEmpty() && !Volumes::IsOnDrive(QFileInfo(source).absolutePath(), chosen.drive)) {
    LogFailure(QStringLiteral("the chosen file's drive is not where it was chosen: ") + source);
    Say(status, QString());
    ModCommon::MsgBox(QStringLiteral("您选择的文件并不存在,请重新选择!"), Msg::OKOnly, QStringLiteral("警告"));
    return Outcome::Refused;
  }
  const ClsWrap* current = ModCommon::CurrentWrap();
  if (!current) {
    ModCommon::ShowMsg(QStringLiteral("不是有效的备份文件？"), Msg::OKOnly + Msg::Information);
    return Outcome::Refused;
  }
  const ClsWrap wrap = *current;
  const QString target = wrap.FullPath();
  const QString backFolder = ModBackup::BackFolder(wrap.Named);
  if (OnlyToRead(target)) {
    LogFailure(QStringLiteral("the year file is another account's, not writable by this one: ") + target);
    Say(status, QString());
    ModCommon::ShowMsg(ModCommon::SetReadOnlyText(wrap.Named), Msg::OKOnly + Msg::Information);
    return Outcome::Refused;
  }
  if (const QString owner = OwnerShutOutBy(target); !owner.isEmpty()) {
    LogFailure(QStringLiteral("the restore would leave the year file unwritable by its owner ") + owner + QStringLiteral(": ") +
               target);
    Say(status, QString());
    ModCommon::ShowMsg(QStringLiteral("账套【") + wrap.Named + QStringLiteral("】的年度文件属于用户") + owner +
                           QStringLiteral("。本用户恢复后，它将只能由本用户读写，") + owner +
                           QStringLiteral("将不能再打开这个账套，所以没有恢复。\n年度文件：") + QDir::toNativeSeparators(target) +
                           QStringLiteral("\n请") + owner +
                           QStringLiteral("自己恢复这个账套，或者把本程序的文件夹通过你们共同的用户组共享。"),
                       Msg::OKOnly + Msg::Information);
    return Outcome::Refused;
  }

  // The backup must carry what the open year file says of itself, not merely the names the
  // program files it under.
  QString why;
  std::optional<Identity> own;
  {
    DbConnection& db = Database::Connection();
    if (db.IsOpen() || db.EnsureOpen()) own = IdentityOf(db, &why);
  }
  // A year brought up from an older release says no identity of its own: the set's other years
  // say it, as they do for a year that will not open.
  // One of them that cannot be read is named where the name then decides.
  ModAccountWrap::SetIdReading otherYears;
  if (own && own->id.isEmpty() && wrap.Yeared > 0) {
    otherYears = ModAccountWrap::ReadSetIdOfOtherYears(wrap.Named, wrap.Yeared);
    own->id = otherYears.id;
  }
  // A damaged year file may no longer say what it is: the set's other files say the names it goes
  // by then, and the backup chosen has to call itself by one of them.
  // Its identity is the one its other years carry, where they say one.
  QStringList insideNames;
  QString unreadRecord;
  const bool ownUnread = !own;
  if (!own && wrap.Yeared > 0) {
    insideNames = InsideNames(wrap, &unreadRecord);
    otherYears = ModAccountWrap::ReadSetIdOfOtherYears(wrap.Named, wrap.Yeared);
    own = Identity{wrap.Named, wrap.Yeared, otherYears.id};
  }
  const QString canonical = QFileInfo(source).canonicalFilePath();
  const QString staging = WorkNames::Restoring(target);
  Discard(staging);
  bool valid = own && !canonical.isEmpty() && canonical != QFileInfo(target).canonicalFilePath();

  // From here on the set's file is closed, the set still this program's: its lock stays held until
  // the new file is in place, so that no other copy opens the set meanwhile, writing into the file
  // the rename replaces or leaving its log to be played into the new one; and whatever stops the
  // restore, the set opens again here. Left whole by itself, the year file is judged as the backup
  // it becomes beside the chosen file's check, where a rename is to move it aside.
  const auto reopen = [&wrap, reopens] {
    if (reopens) ModAccountWrap::OpenWrap(wrap);
  };
  const bool aside = OnOneFileSystem(QFileInfo(target).absolutePath(), ModFile::NearestExistingFolder(backFolder));
  ReplacedYear replaced(target);
  bool released = false;
  const bool closed = valid;
  if (closed) {
    // A set opened without its lock (read-only) whose lock cannot be had now either is not
    // restored: nothing would keep another copy off the year file being replaced.
    Platform::LockAttempt refused;
    released = ModAccountWrap::LockOpenWrap(&refused);
    if (!released && refused.outcome == Platform::LockOutcome::Unobtainable) {
      Say(status, QString());
      ModAccountWrap::TellWrapLockUnusable(ModAccountWrap::LockFilePath(wrap), refused.error,
                                           QStringLiteral("恢复这个账套"));
      return Outcome::Refused;
    }
    ModAccountWrap::CloseWrapFile();
    released = released && replaced.Release(true);
  }

  QString told;
  QString remedy;      // said under it: what the user can do instead
  QString byNameOnly;  // said above the question where the backup's identity did not tie it to the set
  QString taking;      // the identity the set takes with the backup, where the user is asked to let it
  const auto failed = [&](const QString& reason, const QString& inTheWay = QString()) {
    Discard(staging);
    if (!taking.isEmpty()) ModAccountWrap::DropIdentityTaken(wrap.Named);
    LogFailure(reason);
    reopen();
    // Trying again helps only once room is made: the reason comes first.
    if (inTheWay.startsWith(InTheWay::kDiskFull)) {
      const QString text = inTheWay + QStringLiteral("\n恢复失败，请释放磁盘空间后重试。");
      Say(status, inTheWay);
      ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Information);
      return Outcome::Failed;
    }
    const QString text = QStringLiteral("恢复失败，请重试。");
    Say(status, inTheWay.isEmpty() ? text : inTheWay);
    ModCommon::ShowMsg(InTheWay::Under(text, inTheWay), Msg::OKOnly + Msg::Information);
    return Outcome::Failed;
  };

  // The chosen file is copied beside the year file, under a name no chooser lists, with the log
  // or journal beside it, and judged there: the copy is what will take the year file's place, and
  // one check of it covers the chosen file as well. The chosen file is the user's: nothing is
  // written in it or beside it.
  if (valid) {
    const DbStillCopy::Result copied = DbStillCopy::Take(source, staging);
    switch (copied.outcome) {
      case DbStillCopy::Outcome::Copied: {
        Platform::StepDone("restore.copy written");
        const QString name = insideNames.isEmpty() ? QString() : ModAccountWrap::NameInside(staging);
        if (insideNames.contains(name)) own->name = name;
        const QString theirs = ModAccountWrap::SetIdInside(staging);
        // With no set open (a year that would not open), no year is "open" to name.
        const BackupJudgement judged = JudgeBackup(staging, own->name, own->year, reopens, own->id);
        valid = judged.own;
        why = judged.why;
        told = judged.told;
        remedy = judged.remedy;
        if (!judged.otherId.isEmpty()) {
          const IdentityDecision decided =
              DecideOtherIdentity(wrap, *own, judged, source, insideNames.isEmpty() ? std::nullopt : std::optional(insideNames));
          valid = decided.restore;
          told = decided.told;
          remedy = decided.remedy;
          taking = decided.taking;
          byNameOnly = decided.question;
          // The set's own identity stays where nothing could say the backup's is nobody else's.
          if (valid && taking.isEmpty()) valid = ModAccountWrap::ReplaceSetId(staging, own->id, &why);
        }
        // A name the damaged year's set is not known by, where no identity decided: what cannot
        // tell is said, and where.
        const bool byIdentity = !own->id.isEmpty() && !theirs.isEmpty();
        if (!valid && !byIdentity && !name.isEmpty() && !insideNames.contains(name)) {
          told = InTheWay::Under(told, UnknownNameLines(wrap, name, unreadRecord));
        }
        // A backup taken by its name, made before identities were kept, becomes a year of this
        // set: it takes the set's identity, as every other year of it carries.
        if (valid && !own->id.isEmpty() && theirs.isEmpty()) valid = ModAccountWrap::GiveSetId(staging, own->id, &why);
        if (valid && own->id.isEmpty() && !theirs.isEmpty()) {
          byNameOnly = InTheWay::Under(
              JudgedByNameLines(wrap, ownUnread, source, name.isEmpty() ? ModAccountWrap::NameInside(staging) : name),
              otherYears.Told());
          ModLog::WriteErrorLog(ModLog::ErrorLine(
              QStringLiteral("frmBackup"), QStringLiteral("judged by its name only, the set's years saying no set: ") + source +
                                               QStringLiteral(" (set ") + theirs + QLatin1Char(')')));
          // Nor does a set that says none of its own take another set's with a backup of it.
          ModAccountWrap::FreshWhereTaken fresh(wrap.Named);
          valid = fresh.Settle(staging, &why);
          byNameOnly = InTheWay::Under(byNameOnly, FreshIdentityLines(fresh));
          if (!fresh.OtherSet().isEmpty()) {
            byNameOnly = InTheWay::Under(byNameOnly, QStringLiteral("所选备份的账套标识与这里的账套【") + fresh.OtherSet() +
                                                         QStringLiteral("】相同，它可能是账套【") + fresh.OtherSet() +
                                                         QStringLiteral("】的备份，请确认它属于这个账套后再恢复；恢复后，这个年度使用新的账套标识。"));
          }
        }
        if (!valid && !byIdentity && !theirs.isEmpty()) told = InTheWay::Under(told, otherYears.Told());
        break;
      }
      case DbStillCopy::Outcome::Moving: return failed(copied.why, InTheWay::kBeingWritten + source);
      // Where the copy could not be written, the chosen file is not to blame: the user reads why.
      case DbStillCopy::Outcome::Unwritable:
        return failed(QStringLiteral("cannot copy ") + source + QStringLiteral(": ") + copied.why,
                      ModBackup::Unwritable(staging, copied.failure));
      case DbStillCopy::Outcome::Unreadable:
        // A file the system will not read is no verdict on the backup: the user reads which.
        valid = false;
        why = copied.why;
        if (!copied.unreadable.isEmpty()) {
          told = InTheWay::kCannotRead + copied.unreadable;
          remedy = QStringLiteral("请确认有读取它的权限后重试，或") + ChooseOtherLine(wrap.Named, wrap.Yeared).mid(1);
        }
        break;
    }
  }
  valid = valid && DbFiles::Settle(staging, &why);
  if (!valid) {
    Discard(staging);
    if (closed) reopen();
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmBackup"), QStringLiteral("refused ") + source + QStringLiteral(": ") + why));
    // Nothing is being restored: the window's "正在恢复数据" goes.
    Say(status, QString());
    ModCommon::ShowMsg(RefusalText(told, remedy.isEmpty() ? ChooseOtherLine(wrap.Named, wrap.Yeared) : remedy),
                       Msg::OKOnly + Msg::Information);
    return Outcome::Refused;
  }

  const QString question = QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？");
  if (ModCommon::MsgBox(byNameOnly.isEmpty() ? question : byNameOnly + QLatin1Char('\n') + question,
                        Msg::OKCancel + Msg::Exclamation, QStringLiteral("警告")) != Msg::OK) {
    Discard(staging);
    reopen();
    Say(status, QString());
    return Outcome::Cancelled;
  }
  Say(status, QStringLiteral("正在恢复 . . . . . ."));
  Platform::StepDone("restore.copied");

  // Every refusal says in the log what held the set: the lock, the files beside the year file and
  // the processes that have them open, this program among them.
  const auto inUse = [&](const QString& reason) {
    LogFailure(QStringLiteral("in use: ") + reason + QStringLiteral("; ") + FileHolders::Describe(target) +
               QStringLiteral("; ") + FileHolders::LockHolder(ModAccountWrap::LockFilePath(wrap)));
    Discard(staging);
    if (!taking.isEmpty()) ModAccountWrap::DropIdentityTaken(wrap.Named);
    reopen();
    const QString text = ModCommon::SetInUseText(wrap.Named);
    Say(status, text);
    ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Information);
    return Outcome::InUse;
  };

  // The damaged year file and the log beside it stay as they are, for the log is what is left of
  // the last work in it: the user is told which files hold the restore up.
  const auto damagedWithLog = [&](const QString& reason) {
    LogFailure(QStringLiteral("the year file is damaged and its log cannot be played into it: ") + reason +
               QStringLiteral("; ") + FileHolders::Describe(target));
    Discard(staging);
    reopen();
    QStringList beside;
    for (const QString& suffix : DbFiles::Companions()) {
      if (QFileInfo::exists(target + suffix)) beside << QDir::toNativeSeparators(target + suffix);
    }
    const QString text = QStringLiteral("年度文件已损坏，它旁边留有未写入它的日志，无法恢复：") +
                         QDir::toNativeSeparators(target) + QLatin1Char('\n') + beside.join(QLatin1Char('\n')) +
                         QStringLiteral("\n请确认没有其它程序在使用这个账套，把这些日志文件移到别处后再恢复。");
    Say(status, QString());
    ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Information);
    return Outcome::Failed;
  };

  // The year file left whole by itself. A log that stays after our last connection closed belongs
  // to a program that opened the file without the set's lock; one that had it open while the
  // warning was read may have let it go since.
  if (!released) {
    if (!ModAccountWrap::LockOpenWrap()) return inUse(QStringLiteral("another program holds the set's lock"));
    QString unsettled;
    Database::ClearFailure();
    if (!replaced.Release(true, &unsettled)) {
      // A log a killed program left beside a year file damaged since (its header gone, emptied, a
      // page lost) is not played into it: no program has such a file open as a database, the set
      // is held here, and retrying never helps.
      if (!DbFiles::BeginsAsDatabase(target) || Database::LastFailureKind() == DbFailure::Damaged) return damagedWithLog(unsettled);
      return inUse(QStringLiteral("the year file's log stays after its last connection here closed"));
    }
    released = true;
  }
  // The file replaced is the kept backup as it stands where it is moved aside, and the copy of it
  // elsewhere: it passes the check a backup passes. One that does not is damaged, and the backup is
  // its remedy: it is kept apart, under a name that says so, never listed or offered as a backup.
  // So is one holding what the program never made, which no restore would take back.
  KeptAs keptAs = KeptAs::Backup;
  QString notOwn;
  switch (replaced.Judged(&why, &notOwn)) {
    case ReplacedYear::Verdict::InUse: return inUse(QStringLiteral("the year file was opened while it was checked"));
    case ReplacedYear::Verdict::Unsound:
      keptAs = KeptAs::Damaged;
      LogFailure(QStringLiteral("the year file does not pass the check, it is kept apart: ") + why);
      break;
    case ReplacedYear::Verdict::NotOwn:
      keptAs = KeptAs::NotOwn;
      LogFailure(QStringLiteral("the year file's schema is not the program's own, it is kept apart: ") + why);
      break;
    case ReplacedYear::Verdict::Sound: break;
  }
  Platform::StepDone("restore.checked");
  // Noted before anything is put in place: a kill after leaves every year of the set to take the
  // identity at the next start, the user having said the set is the backup's.
  if (!taking.isEmpty() && !ModAccountWrap::NoteIdentityTaken(wrap.Named, own->id, taking, &why)) {
    taking.clear();  // nothing of it written to take back
    return failed(why, InTheWay::kCannotWrite + QDir::toNativeSeparators(ModAccountWrap::IdentityTakenNotePath(wrap.Named)));
  }
  QString keptApart;
  QString keptApartLines;
  if (keptAs == KeptAs::Damaged) {
    keptApart = ModBackup::DamagedAsidePath(wrap.Named);
    keptApartLines = kDamagedKeptLine + keptApart;
  } else if (keptAs == KeptAs::NotOwn) {
    keptApart = ModBackup::NotOwnAsidePath(wrap.Named);
    keptApartLines = ModBackup::NotOwnKeptLines(QStringLiteral("恢复前的年度文件"), notOwn, keptApart);
  }

  QString inTheWay;
  if (aside) {
    const QString kept = keptApart.isEmpty() ? ModBackup::KeepAsidePath(wrap.Named, QStringLiteral("恢复前")) : keptApart;
    switch (MoveAsideAndReplace(wrap, kept, keptAs, &why, &inTheWay)) {
      case Replaced::Done: return Restored(wrap, status, keptApartLines);
      case Replaced::InUse: return inUse(QStringLiteral("a log or journal is beside the year file before it is moved aside"));
      case Replaced::Failed: return failed(why, inTheWay);
      case Replaced::OtherDrive: break;  // a folder mounted apart on the same device: copied below
    }
  }

  // On another drive, the year file being replaced is copied as a backup of its own; the keeping
  // checks the copy and settles the year file's log again.
  if (!keptApart.isEmpty()) {
    if (!ModCommon::CreateFolder(backFolder)) return failed(QStringLiteral("cannot create ") + backFolder);
    if (!KeepApartCopy(target, keptApart, &why, &inTheWay)) return failed(why, inTheWay);
  } else if (!ModBackup::KeepBeforeReplacing(wrap.Named, target, QStringLiteral("恢复前"), &why, &inTheWay)) {
    return failed(why, inTheWay);
  }
  Platform::StepDone("restore.kept");

  // One rename puts the copy in place: the year file is the old one or the whole new one. Read-only
  // permissions on the year file do not stop a rename; the new file is writable.
  if (DbFiles::HasCompanions(target)) return inUse(QStringLiteral("a log or journal is beside the year file before it is replaced"));
  if (!ModCommon::RenameOver(staging, target, &why)) return failed(why);
  Platform::StepDone("restore.replaced");
  return Restored(wrap, status, keptApartLines);
}

}  // namespace

}  // namespace ModRestore
