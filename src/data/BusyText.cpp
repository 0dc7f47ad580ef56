#include "data/BusyText.h"

#include <QDir>
#include <QFileInfo>

#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"

namespace ModCommon {
namespace {

bool LoggedBusy(const QString& where) {
  if (Database::LastFailureKind() != DbFailure::Busy) return false;
  ModLog::WriteErrorLog(ModLog::ErrorLine(where, QStringLiteral("另一程序占用账套文件：") + Database::LastError()));
  return true;
}

}  // namespace

QString SetInUseText(const QString& set) {
  return QStringLiteral("账套【") + set + QStringLiteral("】被其它程序使用，请关闭后重试。");
}

// The year file lies in its set's folder, named after the set.
QString SetInUseText() { return SetInUseText(QFileInfo(Database::ConnectString()).dir().dirName()); }

QString FailureText(const QString& own, const QString& where) {
  return LoggedBusy(where) ? own + QStringLiteral("\r\n") + SetInUseText() : own;
}

bool FailedOnTheSet() { return Database::LastFailureKind() == DbFailure::Busy; }

void ShowStatementFailure() {
  if (!FailedOnTheSet()) ShowInternalError(QStringLiteral("执行数据库操作时"));
}

}  // namespace ModCommon
