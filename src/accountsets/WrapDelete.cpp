#include "accountsets/WrapDelete.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapRecovery.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "admin/RestoreSwap.h"
#include "admin/Rights.h"
#include "admin/SetTransfer.h"
#include "admin/UpdataList.h"
#include "data/Database.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/InTheWay.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "data/WorkNames.h"
#include "platform/StepPoints.h"

namespace ModAccountWrap {
namespace {

const QString kCaption = QStringLiteral("提示信息");

// A year file the moment it is deleted: hidden, and no longer a data file by its extension.
QString DeletingYearFile(const ClsWrap& wrap) {
  return WorkNames::Deleting(wrap.FullFolder() + QLatin1Char('/') + wrap.FUllName());
}

QString DeleteOperation(const QString& name) { return QStringLiteral("删除账套[") + name + QLatin1Char(']'); }

}  // namespace

DeleteResult FinishDelete(ModWrapJournal::Entry entry, bool resuming, WrapHold* hold) {
  const bool wholeSet = entry.year == 0;
  const ClsWrap wrap(entry.name, entry.year);
  const QString visible = wholeSet ? ProgramFolder::WrapFolder(entry.name) : wrap.FullPath();
  const QString hidden = wholeSet ? DeletingFolder(entry.name) : DeletingYearFile(wrap);
  // Out of sight first, in one step: from here on the set (or year) is gone for every list,
  // whatever happens to the removal of its files.
  if (QFileInfo::exists(visible)) {
    // A leftover of an earlier delete of that name that could not be removed then.
    if (wholeSet && QFileInfo::exists(hidden)) ModCommon::DeleteFolder(hidden);
    if (!wholeSet && QFileInfo::exists(hidden)) QFile::remove(hidden);
    const bool leftOver = QFileInfo::exists(hidden);
    const bool moved = !leftOver && (wholeSet ? QDir().rename(visible, hidden) : QFile::rename(visible, hidden));
    if (!moved) {
      const QString line = leftOver ? InTheWay::kCannotRemove + hidden : InTheWay::kCannotMove + visible;
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.DeleteWrap"), line));
      if (!resuming) {
        ModWrapJournal::Remove();
        ModLog::WriteOperationLog(DeleteOperation(entry.name), QStringLiteral("失败"), entry.user);
        ModUpdataList::CopyLogToUpload();
        ModCommon::ShowMsg(InTheWay::Under(QStringLiteral("删除失败！"), line));
      }
      return DeleteResult::Failed;
    }
    if (wholeSet && hold) hold->FolderMoved(visible, hidden);
    ModCommon::SyncToDisk(QFileInfo(visible).absolutePath(), true);
    Platform::StepDone("delete.hidden");
  }
  if (!entry.told) {
    // The log and the management end learn of it before the files go, once: what a killed
    // program told already stands beyond the journal's marks.
    if (wholeSet &&
        !ModUpdataList::QueueUpdateSqls({ModUpdataList::GetDeleteWrapStatSql(entry.name)}, entry.queuedAfter)) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.DeleteWrap"), Database::LastError()));
      if (!resuming) ModCommon::ShowMsg(QStringLiteral("账套已删除，但未能通知管理端。"));
    }
    ModLog::WriteOperationLogOnce(DeleteOperation(entry.name), QStringLiteral("成功"), entry.user,
                                  entry.loggedAfter.value_or(ModLog::OperationLogSize()));
    ModUpdataList::CopyLogToUpload();
    Platform::StepDone("delete.logged");
    entry.told = true;
    ModWrapJournal::Write(entry);
    Platform::StepDone("delete.told");
  }
  bool removed = true;
  if (wholeSet) {
    removed = !QFileInfo::exists(hidden) || ModCommon::DeleteFolder(hidden);
  } else {
    // The engine's journal files and the in-use lock go with the year; a lock held goes when the
    // delete lets go of the set.
    DbFiles::RemoveCompanions(visible);
    if (!hold) QFile::remove(LockFilePath(wrap));
    removed = !QFileInfo::exists(hidden) || QFile::remove(hidden);
  }
  // What could not be removed now is out of every list, and the next start removes it.
  if (!removed) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.DeleteWrap"),
                                            QStringLiteral("left for the next start: ") + hidden));
  }
  ModWrapJournal::Remove();
  return wholeSet ? DeleteResult::SetDeleted : DeleteResult::YearDeleted;
}

DeleteResult DeleteWrap(const ClsWrap& wrap) {
  if (!ModRights::Check(ModRights::Operation::DeleteSet)) return DeleteResult::Refused;
  // Held to the end: a copy that opened the set after the check would write into files that are
  // taken away under it.
  const std::unique_ptr<WrapHold> hold = HoldWrap(wrap, QStringLiteral("删除这个账套"));
  if (!hold) return DeleteResult::Refused;
  const QString folder = QDir::cleanPath(wrap.FullFolder());
  if (wrap.Named.trimmed().isEmpty() || wrap.Named.startsWith(QLatin1Char('.')) ||
      folder.toUpper().endsWith(QLatin1String("/DB")) || !QFileInfo(folder).isDir()) {
    ModCommon::ShowMsg(QStringLiteral("删除失败！"));
    return DeleteResult::Refused;
  }
  if (RefuseWhileUnfinished()) return DeleteResult::Refused;
  // A restore's note left after its year file took the backup's place would otherwise meet a year
  // that is gone, and could not tell it from one a kill left between its renames. An unfinished
  // import's note names copies the next start puts in place: a year deleted meanwhile would be
  // back.
  for (const QString& waiting :
       {ModRestore::UnsettledBeforeChange(wrap.Named), ModSetTransfer::UnfinishedImportText(wrap.Named)}) {
    if (waiting.isEmpty()) continue;
    ModCommon::MsgBox(InTheWay::Under(QStringLiteral("删除失败！"), waiting), Msg::OKOnly + Msg::Exclamation, kCaption);
    return DeleteResult::Refused;
  }
  const qsizetype dataFiles = GetWrapYears(wrap.Named).size();
  const int style = Msg::YesNo + Msg::Exclamation;
  ModWrapJournal::Entry entry{ModWrapJournal::Operation::Delete, wrap.Named, QString(), 0, false,
                              ModUser::GetCurrentUserName()};
  if (dataFiles > 1) {
    // A year is deleted by the file the program names for it; any other file in the folder that
    // lists a year (another spelling, a copy) is not that year's and must never turn the delete of
    // a year into the delete of the whole set.
    if (wrap.Yeared <= 0 || !QFileInfo::exists(wrap.FullPath())) {
      ModCommon::MsgBox(QStringLiteral("找不到年度账套文件[") + wrap.FUllName() + QStringLiteral("]，无法删除。"),
                        Msg::OKOnly + Msg::Exclamation, kCaption);
      return DeleteResult::Refused;
    }
    if (ModCommon::MsgBox(QStringLiteral("是否要删除[") + wrap.Named + QString::number(wrap.Yeared) +
                              QStringLiteral("]年度账套。"),
                          style, kCaption) != Msg::Yes) {
      return DeleteResult::Cancelled;
    }
    entry.year = wrap.Yeared;
    ModCommon::SetFileAttr(wrap.FullPath(), ModCommon::FileAttr::Normal);
  } else if (ModCommon::MsgBox(QStringLiteral("是否要删除账套[") + wrap.Named + QStringLiteral("]文件夹。"), style,
                               kCaption) != Msg::Yes) {
    return DeleteResult::Cancelled;
  }
  entry.loggedAfter = ModLog::OperationLogSize();
  // Without the mark the news may reach the management end twice, which deletes nothing more.
  if (entry.year == 0) entry.queuedAfter = ModUpdataList::LastQueuedId();
  QString told;
  if (!SettleJournals(folder, &told) || !ModWrapJournal::Write(entry)) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.DeleteWrap"),
                                            QStringLiteral("cannot prepare the deletion of ") + folder));
    ModLog::WriteOperationLog(DeleteOperation(wrap.Named), QStringLiteral("失败"));
    ModUpdataList::CopyLogToUpload();
    ModCommon::ShowMsg(told.isEmpty() ? QStringLiteral("删除失败！") : InTheWay::Under(QStringLiteral("删除失败！"), told));
    return DeleteResult::Failed;
  }
  Platform::StepDone("delete.journal");
  return FinishDelete(entry, false, hold.get());
}

}  // namespace ModAccountWrap
