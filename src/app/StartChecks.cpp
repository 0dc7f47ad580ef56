#include "app/StartChecks.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <memory>
#include <sqlite3.h>

#include "accountsets/IdentityTaking.h"
#include "accountsets/WrapRecovery.h"
#include "admin/PendingUpgrade.h"
#include "admin/RestoreSwap.h"
#include "admin/SetTransfer.h"
#include "widgets/AppState.h"
#include "admin/ExternalPrograms.h"
#include "admin/UpgradeMode.h"
#include "data/LockClaim.h"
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

QString InstanceLockPath() { return ProgramFolder::InstanceLockPath(); }

Platform::LockAttempt TryInstanceLock(const QString& takeOverFrom) {
  std::unique_ptr<Platform::HeldLock>& lock = Lock();
  if (lock && lock->Path() == InstanceLockPath()) {
    Platform::LockAttempt already;
    already.outcome = Platform::LockOutcome::Taken;
    return already;
  }
  // A lock left by a copy that crashed is free and taken over; one held by a running copy never is.
  Platform::LockAttempt attempt = Platform::TryLockFile(InstanceLockPath(), takeOverFrom);
  lock = std::move(attempt.lock);
  return attempt;
}

bool AcquireInstanceLock(bool* heldByAnother) {
  const Platform::LockAttempt attempt = TryInstanceLock();
  if (heldByAnother) *heldByAnother = attempt.HeldElsewhere();
  return attempt.outcome == Platform::LockOutcome::Taken;
}

void ReleaseInstanceLock() { Lock().reset(); }

void TellAlreadyRunning(const QString& host) {
  ModCommon::MsgBox(QStringLiteral("Quorvane代理版单机版会计端正在运行中！") +
                        ModLockClaim::ComputerLine(QStringLiteral("运行它的计算机"), host),
                    Msg::OKOnly, kCaption);
  ModApp::EndProgram();
}

bool ClaimInstanceLock() {
  const QString path = QDir::toNativeSeparators(InstanceLockPath());
  const auto question = [&path](const QString& host) -> QString {
    return QStringLiteral("计算机[") + host +
           QStringLiteral("]上的Quorvane代理版单机版会计端可能正在使用本程序文件夹，本机无法确认它是否仍在运行。\n"
                          "锁文件：") +
           path +
           QStringLiteral("\n如果那台计算机上的程序已经退出（例如断电或死机后留下了这个文件），可以由本机接管，继续启动。\n"
                          "是否接管？");
  };
  const Platform::LockAttempt attempt = ModLockClaim::Claim(TryInstanceLock, question);
  switch (attempt.outcome) {
    case Platform::LockOutcome::Taken:
      return true;
    case Platform::LockOutcome::Held:
      TellAlreadyRunning(attempt.host);
      return false;
    case Platform::LockOutcome::OtherComputer:
      // The user keeps the other computer's copy on the folder; its file stays as it is.
      break;
    case Platform::LockOutcome::Unobtainable:
      // The path on a line of its own: run into the sentence it would be hard to read.
      ModCommon::MsgBox(QStringLiteral("程序锁文件无法使用（") + ModLockClaim::ReasonText(attempt.error) +
                            QStringLiteral("），本系统不能启动。\n锁文件：") + path +
                            QStringLiteral("\n请检查这个文件和它所在的文件夹。"),
                        Msg::OKOnly + Msg::Critical, kCaption);
      ModApp::EndProgram(1);
      return false;
  }
  ModApp::EndProgram();
  return false;
}

bool PrepareProgramFolder() {
  QString error;
  if (ProgramFolder::Prepare(&error)) return true;
  // Each refusal names its file or folder, below the program folder: the folder alone would send
  // the user looking there for what the refusal says.
  ModCommon::MsgBox(QStringLiteral("本系统不能启动：\n") + error, Msg::OKOnly + Msg::Critical);
  return false;
}

bool RunStartChecks(const Environment& environment) {
  if (!ClaimInstanceLock()) return false;
  // The operation log is named after the computer, and settling may write to it.
  ModCommon::SetComputerName(environment.hostName.isEmpty() ? QHostInfo::localHostName()
                                                            : environment.hostName);
  // Alone on the program folder now: what a killed run left half-done can be settled.
  ModAccountWrap::SettleInterruptedWork();
  ModRestore::TellUnsettledRestores();
  for (const QString& text : ModSetTransfer::UnfinishedImportTexts()) ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation);
  for (const QString& text : ModAccountWrap::UnsettledIdentityTexts()) ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation);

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

  if (QFile::exists(ProgramFolder::PendingUpgradeMarker())) {
    if (ModPendingUpgrade::AgreeToRun(automaticUpgrade)) {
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
