#include "app/StartChecks.h"

#include <QFile>
#include <QHostInfo>
#include <memory>
#include <sqlite3.h>

#include "accountsets/WrapRecovery.h"
#include "app/AppState.h"
#include "app/ExternalPrograms.h"
#include "app/UpgradeMode.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "platform/LockFiles.h"

namespace ModStartup {
namespace {

std::unique_ptr<Platform::HeldLock>& Lock() {
  static std::unique_ptr<Platform::HeldLock> lock;
  return lock;
}

const QString kCaption = QStringLiteral("提示信息");

}  // namespace

QString MinimumSqliteVersionText() {
  return QStringLiteral("%1.%2.%3")
      .arg(MinimumSqliteVersion / 1000000)
      .arg(MinimumSqliteVersion / 1000 % 1000)
      .arg(MinimumSqliteVersion % 1000);
}

int SqliteVersionNumber() { return sqlite3_libversion_number(); }

QString InstanceLockPath() { return ProgramFolder::Path() + QStringLiteral("/quorvane.lock"); }

bool AcquireInstanceLock(bool* heldByAnother) {
  std::unique_ptr<Platform::HeldLock>& lock = Lock();
  if (lock && lock->Path() == InstanceLockPath()) return true;
  // A lock left by a copy that crashed is free and taken over; one held by a running copy never is.
  lock = Platform::TakeLockFile(InstanceLockPath(), heldByAnother);
  return lock != nullptr;
}

void ReleaseInstanceLock() { Lock().reset(); }

QString PendingUpgradeMarker() {
  return ProgramFolder::Path() + QStringLiteral("/Update/download/update.txt");
}

void TellAlreadyRunning() {
  ModCommon::MsgBox(QStringLiteral("Quorvane代理版单机版会计端正在运行中！"), Msg::OKOnly, kCaption);
  ModApp::EndProgram();
}

bool RunStartChecks(const Environment& environment) {
  if (!AcquireInstanceLock()) {
    TellAlreadyRunning();
    return false;
  }
  // The operation log is named after the computer, and settling may write to it.
  ModCommon::SetComputerName(environment.hostName.isEmpty() ? QHostInfo::localHostName()
                                                            : environment.hostName);
  // Alone on the program folder now: what a killed run left half-done can be settled.
  ModAccountWrap::SettleInterruptedWork();

  const bool automaticUpgrade = ModUpgradeMode::GetUpdateMethod() == ModUpgradeMode::Automatic;

  const int sqlite = environment.sqliteVersion != 0 ? environment.sqliteVersion : SqliteVersionNumber();
  if (sqlite < MinimumSqliteVersion) {
    const int answer = ModCommon::MsgBox(
        QStringLiteral("你的数据访问组件版本过低，无法正常使用本系统，是否立即升级？"),
        Msg::OKCancel + Msg::Exclamation, QStringLiteral("警告"));
    if (answer == Msg::OK) {
      // The data-access library is the system's own: it is upgraded by its package manager.
      ModCommon::ShowMsg(QStringLiteral("请用系统的软件包管理器把 SQLite 数据库组件（libsqlite3）升级到 ") +
                         MinimumSqliteVersionText() + QStringLiteral(" 或更高版本，然后再启动本系统。"));
    }
    ModApp::EndProgram();
    return false;
  }

  if (QFile::exists(PendingUpgradeMarker())) {
    const int answer =
        automaticUpgrade ? Msg::OK
                         : ModCommon::ShowMsg(QStringLiteral("已有更新版本，是否立即升级程序？"),
                                              Msg::OKCancel + Msg::Exclamation);
    if (answer == Msg::OK) {
      const QString updater = ExternalPrograms::Updater();
      if (ModProcess::IsProgram(updater) && ModProcess::Start(updater)) {
        ModApp::EndProgram();
        return false;
      }
      // Without its updater the upgrade cannot run; the program starts as it is.
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmLogon"),
                                              QStringLiteral("cannot start ") + updater));
      ModCommon::ShowMsg(QStringLiteral("没有找到升级程序") + updater +
                         QStringLiteral("，本次不能升级，系统将照常启动。"));
    }
  }
  return true;
}

}  // namespace ModStartup
