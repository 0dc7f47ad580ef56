#include "accountsets/WrapOpen.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "accountsets/CorSheet.h"
#include "accountsets/FormerNames.h"
#include "accountsets/ImportNote.h"
#include "accountsets/UnopenedWrap.h"
#include "accountsets/WrapFiles.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/ForeignCompanions.h"
#include "data/LockClaim.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/WorkNames.h"
#include "periodend/PeriodMoved.h"
#include "platform/LockFiles.h"

namespace ModAccountWrap {
namespace {

std::unique_ptr<Platform::HeldLock>& HeldLock() {
  static std::unique_ptr<Platform::HeldLock> lock;
  return lock;
}


SchemaUpgradeHook& SchemaUpgrade() {
  static SchemaUpgradeHook handler;
  return handler;
}

std::vector<std::pair<int, WrapHook>>& OpenedHandlers() {
  static std::vector<std::pair<int, WrapHook>> handlers;
  return handlers;
}

// Another copy renamed or deleted the set since it was chosen: its folder is gone, and the lock
// could not be made in it. That is what the user is told, not that a lock file cannot be used.
bool TellIfGone(const ClsWrap& wrap) {
  if (QFileInfo(wrap.FullFolder()).isDir()) return false;
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.OpenWrap"),
                                          QStringLiteral("the set's folder is gone: ") + wrap.FullFolder()));
  ModCommon::MsgBox(NoLongerNamedText(wrap.Named), Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
  return true;
}

}  // namespace

void SetSchemaUpgradeHandler(SchemaUpgradeHook handler) { SchemaUpgrade() = std::move(handler); }

int AddWrapOpenedHandler(WrapHook handler) {
  static int lastId = 0;
  OpenedHandlers().emplace_back(++lastId, std::move(handler));
  return lastId;
}

void RemoveWrapOpenedHandler(int id) {
  std::erase_if(OpenedHandlers(), [id](const auto& entry) { return entry.first == id; });
}

bool OfferSchemaUpgrade(const ClsWrap& wrap) {
  return !SchemaUpgrade() || IsYearFileCurrent(wrap.FullPath()) || SchemaUpgrade()(&wrap);
}

void PrepareOpenedWrap() {
  if (!IsWrapVersionCurrent() && SchemaUpgrade()) SchemaUpgrade()(nullptr);
  // A unit sheet saved up to its commit has its new workbook still beside the set; a backup or a
  // rename taken before the sheet is opened again must find the workbook its row describes.
  ModCorSheet::FinishInterruptedSave();
  for (const auto& [id, handler] : OpenedHandlers()) {
    if (handler) handler();
  }
}

Platform::LockAttempt ClaimYearLock(const QString& lockPath, const QString& then) {
  const QString yearFile = QFileInfo(lockPath).completeBaseName() + QStringLiteral(".qzr");
  const auto question = [&](const QString& host) -> QString {
    return QLatin1Char('[') + yearFile + QStringLiteral("]可能正在计算机[") + host +
           QStringLiteral("]上使用中，本机无法确认那里的程序是否仍在运行。\n锁文件：") +
           QDir::toNativeSeparators(lockPath) +
           QStringLiteral("\n如果那台计算机上的程序已经退出（例如断电或死机后留下了这个文件），可以由本机接管，") + then +
           QStringLiteral("。\n是否接管？");
  };
  return ModLockClaim::Claim(
      [&lockPath](const QString& takeOverFrom) { return Platform::TryLockFile(lockPath, takeOverFrom); }, question);
}

QString LockFilePath(const ClsWrap& wrap) {
  QString path = wrap.FullPath();
  path.chop(4);
  return path + QStringLiteral(".ldb");
}

bool OpenWrap(const ClsWrap& wrap) {
  const ClsWrap* current = ModCommon::CurrentWrap();
  const std::optional<ClsWrap> previous = current ? std::optional<ClsWrap>(*current) : std::nullopt;
  const bool same = previous && previous->FullPath() == wrap.FullPath();
  // SQLite leaves no lasting marker beside an open file; this lock file is the program's own. It is
  // taken before the file is opened, which may already write to it (an upgrade of its tables): a
  // set another running copy holds is refused untouched, and the set open before stays open, as it
  // does when the user keeps the lock another computer's copy left, or when the lock cannot be
  // used. Only a set nothing can write is opened without it, to be read.
  std::unique_ptr<Platform::HeldLock> lock;
  bool readOnly = false;
  if (!same) {
    const QString lockPath = LockFilePath(wrap);
    Platform::LockAttempt attempt = ClaimYearLock(lockPath, QStringLiteral("打开这个账套"));
    switch (attempt.outcome) {
      case Platform::LockOutcome::Held:
        TellWrapInUse(wrap, attempt.host);
        return false;
      case Platform::LockOutcome::OtherComputer:
        return false;
      case Platform::LockOutcome::Taken:
        lock = std::move(attempt.lock);
        break;
      case Platform::LockOutcome::Unobtainable:
        if (TellIfGone(wrap)) return false;
        if (!NothingCanWrite(wrap)) {
          TellWrapLockUnusable(lockPath, attempt.error, QStringLiteral("打开这个账套"));
          return false;
        }
        readOnly = true;
        break;
    }
  }
  // Between a restore's two renames the year file is away and its replacement waits beside it under
  // its work name: the lock is another copy's to hold then, but a copy that found it free (a set
  // read-only to it) is told what is under way rather than that the file would not open.
  if (!QFileInfo::exists(wrap.FullPath()) && QFileInfo::exists(WorkNames::Restoring(wrap.FullPath()))) {
    ModCommon::ShowMsg(PeriodMoved::RestoreUnderWay(wrap.Named), Msg::OKOnly + Msg::Exclamation);
    return false;
  }
  // A year an unfinished import still has its copy waiting for is replaced at the next start:
  // what the user wrote into it meanwhile would be lost.
  if (ModImportNote::PlacesWaiting(wrap.FullFolder()).contains(wrap.FullPath())) {
    ModCommon::ShowMsg(QStringLiteral("账套【") + wrap.Named + QStringLiteral("】上一次的导入没有完成，导入的") +
                           QString::number(wrap.Yeared) + QStringLiteral("年度副本还没有放到年度文件的位置：\n") +
                           ModImportNote::CopyOf(wrap.FullPath()) +
                           QStringLiteral("\n请检查年度文件所在的文件夹后重新启动本系统。"),
                       Msg::OKOnly + Msg::Exclamation);
    return false;
  }
  // What another account left beside the year file would let this user only read his own set: gone
  // where that is provably harmless (the lock just taken keeps every copy of the program out),
  // told otherwise, never taken for damage.
  if (lock) {
    if (const QString inTheWay = ForeignCompanions::ClearIfIdle(wrap.FullPath()); !inTheWay.isEmpty()) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.OpenWrap"),
                                              QStringLiteral("another user's file beside the year file: ") + inTheWay));
      ModCommon::MsgBox(ForeignCompanions::Text(wrap.Named, inTheWay), Msg::OKOnly + Msg::Exclamation,
                        QStringLiteral("提示信息"));
      return false;
    }
  }
  Database::CloseConnection();
  // The set open already (opened again after work that closed it) was judged when it was opened.
  if (!Database::OpenWrap(wrap.Named, wrap.Yeared, !same)) {
    if (previous) {
      Database::CloseConnection();
      Database::OpenWrap(previous->Named, previous->Yeared, false);
    }
    return false;
  }
  if (!same) HeldLock() = std::move(lock);
  ModCommon::SetCurrentWrap(wrap);
  if (readOnly) {
    ModCommon::MsgBox(QStringLiteral("账套【") + wrap.Named + QStringLiteral("】的文件夹和数据文件都是只读的，账套以只读方式打开："
                                                                        "可以查询、备份和导出，不能修改。\n数据文件：") +
                          QDir::toNativeSeparators(wrap.FullPath()),
                      Msg::OKOnly + Msg::Information, QStringLiteral("提示信息"));
  }
  return true;
}

QString OwnLockPath() { return HeldLock() ? HeldLock()->Path() : QString(); }

void CloseWrap() {
  // The connection forgets the file as well: a reader that comes later (a timer, a window on its
  // way out) would open it again by its name, without the set's lock, and hold it while the set is
  // renamed, restored or opened by another copy, which then take it for another program's.
  CloseWrapFile();
  HeldLock().reset();
  ModCommon::ClearCurrentWrap();
}

bool LockOpenWrap(Platform::LockAttempt* refused) {
  const ClsWrap* current = ModCommon::CurrentWrap();
  if (!current) return false;
  if (HeldLock()) return true;
  Platform::LockAttempt attempt = Platform::TryLockFile(LockFilePath(*current));
  HeldLock() = std::move(attempt.lock);
  if (HeldLock()) return true;
  if (refused) *refused = std::move(attempt);
  return false;
}

bool HoldUnopenedWrap(const ClsWrap& wrap, const QString& what) {
  if (ModCommon::CurrentWrap() || HeldLock()) return false;
  const QString lockPath = LockFilePath(wrap);
  Platform::LockAttempt attempt = ClaimYearLock(lockPath, what);
  switch (attempt.outcome) {
    case Platform::LockOutcome::Taken: break;
    case Platform::LockOutcome::Held:
      TellWrapInUse(wrap, attempt.host);
      return false;
    case Platform::LockOutcome::OtherComputer: return false;
    case Platform::LockOutcome::Unobtainable:
      if (TellIfGone(wrap)) return false;
      TellWrapLockUnusable(lockPath, attempt.error, what);
      return false;
  }
  HeldLock() = std::move(attempt.lock);
  CloseWrapFile();
  ModCommon::SetCurrentWrap(wrap);
  return true;
}

void CloseWrapFile() {
  DbConnection& shared = Database::Connection();
  shared.Close();
  shared.SetPath(QString());
}

}  // namespace ModAccountWrap
