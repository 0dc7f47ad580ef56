#include "accountsets/WrapOpen.h"

#include <QLockFile>
#include <memory>
#include <optional>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "accountsets/CorSheet.h"
#include "accountsets/WrapFiles.h"
#include "data/Database.h"
#include "platform/LockFiles.h"

namespace ModAccountWrap {
namespace {

std::unique_ptr<QLockFile>& HeldLock() {
  static std::unique_ptr<QLockFile> lock;
  return lock;
}

// SQLite leaves no lasting marker beside an open file; this lock file is the program's own.
// Nothing when another program holds it: the file is shared, not ours.
std::unique_ptr<QLockFile> TakeLock(const ClsWrap& wrap) { return Platform::TakeLockFile(LockFilePath(wrap)); }

WrapHook& SchemaUpgrade() {
  static WrapHook handler;
  return handler;
}

std::vector<std::pair<int, WrapHook>>& OpenedHandlers() {
  static std::vector<std::pair<int, WrapHook>> handlers;
  return handlers;
}

}  // namespace

void SetSchemaUpgradeHandler(WrapHook handler) { SchemaUpgrade() = std::move(handler); }

int AddWrapOpenedHandler(WrapHook handler) {
  static int lastId = 0;
  OpenedHandlers().emplace_back(++lastId, std::move(handler));
  return lastId;
}

void RemoveWrapOpenedHandler(int id) {
  std::erase_if(OpenedHandlers(), [id](const auto& entry) { return entry.first == id; });
}

void OfferSchemaUpgrade(const ClsWrap& wrap) {
  if (SchemaUpgrade() && !IsYearFileCurrent(wrap.FullPath())) SchemaUpgrade()();
}

void PrepareOpenedWrap() {
  if (!IsWrapVersionCurrent() && SchemaUpgrade()) SchemaUpgrade()();
  // A unit sheet saved up to its commit has its new workbook still beside the set; a backup or a
  // rename taken before the sheet is opened again must find the workbook its row describes.
  ModCorSheet::FinishInterruptedSave();
  for (const auto& [id, handler] : OpenedHandlers()) {
    if (handler) handler();
  }
}

QString LockFilePath(const ClsWrap& wrap) {
  QString path = wrap.FullPath();
  path.chop(4);
  return path + QStringLiteral(".ldb");
}

bool OpenWrap(const ClsWrap& wrap) {
  const ClsWrap* current = ModCommon::CurrentWrap();
  const std::optional<ClsWrap> previous = current ? std::optional<ClsWrap>(*current) : std::nullopt;
  Database::CloseConnection();
  if (!Database::OpenWrap(wrap.Named, wrap.Yeared)) {
    if (previous) {
      Database::CloseConnection();
      Database::OpenWrap(previous->Named, previous->Yeared);
    }
    return false;
  }
  const bool same = previous && previous->FullPath() == wrap.FullPath();
  if (!same) {
    HeldLock().reset();
    HeldLock() = TakeLock(wrap);
  }
  ModCommon::SetCurrentWrap(wrap);
  return true;
}

void CloseWrap() {
  Database::CloseConnection();
  HeldLock().reset();
  ModCommon::ClearCurrentWrap();
}

}  // namespace ModAccountWrap
