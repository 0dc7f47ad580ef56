#include "data/BusyText.h"

#include <QDir>
#include <QFileInfo>

#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/FileHolders.h"
#include "data/HeldNotices.h"
#include "data/Messages.h"
#include "data/ModLog.h"

namespace ModCommon {
namespace {

// The set's own line under an operation's text when the last failure was the set's file itself,
// with the engine's reason in the error log under `where`; nothing for any other failure.
QString SetLine(const QString& where, const QString& set) {
  QString line;
  QString logged;
  switch (Database::LastFailureKind()) {
    case DbFailure::Busy:
      line = set.isEmpty() ? SetInUseText() : SetInUseText(set);
      logged = QStringLiteral("另一程序占用账套文件：");
      break;
    case DbFailure::Gone:
      line = SetGoneText();
      logged = QStringLiteral("账套文件已不在原处：");
      break;
    case DbFailure::Changed:
      line = SetChangedText();
      logged = QStringLiteral("账套文件在打开后被其它程序修改：");
      break;
    case DbFailure::CannotFollow:
      line = SetUnfollowedText();
      logged = QStringLiteral("账套文件无法安全地读取：");
      break;
    case DbFailure::Unsettled:
      line = SetUnsettledText();
      logged = QStringLiteral("账套文件旁的日志无法处理：");
      break;
    // The open year's file found damaged: its remedy is a restore, whatever the operation was.
    case DbFailure::Damaged:
      if (!MetDamage()) return QString();
      line = DamagedSetText();
      logged = QStringLiteral("年度文件已损坏：");
      break;
    case DbFailure::ReadOnly:
      // A set opened read-only refuses every writer in the engine; each is told why in one line.
      if (!Database::Connection().IsReadOnly()) return QString();
      line = SetReadOnlyText();
      logged = QStringLiteral("账套以只读方式打开：");
      break;
    default: return QString();
  }
  // What held the set, where another program did.
  if (Database::LastFailureKind() == DbFailure::Busy) logged += FileHolders::Describe(Database::ConnectString()) + QStringLiteral("; ");
  ModLog::WriteErrorLog(ModLog::ErrorLine(where, logged + Database::LastError()));
  return line;
}

}  // namespace

// The year file lies in its set's folder, named after the set.
QString OpenSetName() { return QFileInfo(Database::ConnectString()).dir().dirName(); }

QString SetInUseText(const QString& set) {
  return QStringLiteral("账套【") + set + QStringLiteral("】被其它程序使用，请关闭后重试。");
}

QString SetInUseText() { return SetInUseText(OpenSetName()); }

QString SetGoneText() {
  return QStringLiteral("账套【") + OpenSetName() + QStringLiteral("】的数据文件已被其它程序更名、删除或替换，请重新打开账套。");
}

QString SetChangedText() {
  return QStringLiteral("账套【") + OpenSetName() + QStringLiteral("】的数据文件在打开后已被其它程序修改，请重新打开账套。");
}

QString SetUnfollowedText() {
  return QStringLiteral("账套【") + OpenSetName() +
         QStringLiteral("】的数据文件仍可以被它的所有者修改，而本用户不能写入它所在的文件夹，无法安全地读取。");
}

QString SetUnsettledText() {
  return QStringLiteral("账套【") + OpenSetName() +
         QStringLiteral("】的数据文件旁留有其它程序未完成的日志，本用户不能写入它所在的文件夹，无法读取。");
}

QString SetReadOnlyText() { return SetReadOnlyText(OpenSetName()); }

QString SetReadOnlyText(const QString& set) {
  return QStringLiteral("账套【") + set + QStringLiteral("】是以只读方式打开的，不能修改。");
}

QString FailureText(const QString& own, const QString& where) { return FailureText(own, where, QString()); }

QString FailureText(const QString& own, const QString& where, const QString& set) {
  const QString line = SetLine(where, set);
  return line.isEmpty() ? own : own + QStringLiteral("\r\n") + line;
}

QString GenericFailureText(const QString& generic, const QString& where) {
  if (Database::LastFailureKind() != DbFailure::Busy) return FailureText(generic, where);
  return SetLine(where, QString());
}

QString ReadFailureText(const QString& own, const QString& where) {
  const QString engine = Database::LastError();
  // The engine's words on a damaged year tell the user nothing he can act on; the remedy does.
  if (MetDamage()) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(where, QStringLiteral("读取失败：年度文件已损坏：") + engine));
    return own + QStringLiteral("\r\n") + DamagedSetText();
  }
  QString why;
  switch (Database::LastFailureKind()) {
    case DbFailure::Busy: why = QStringLiteral("文件被其它程序占用，请稍后重试"); break;
    case DbFailure::Gone: why = QStringLiteral("文件已被其它程序更名、删除或替换，请重新打开账套"); break;
    case DbFailure::Changed: why = QStringLiteral("文件在打开后已被其它程序修改，请重新打开账套"); break;
    case DbFailure::CannotFollow:
      why = QStringLiteral("文件的所有者仍可以修改它，而本用户不能写入它所在的文件夹，无法安全地读取");
      break;
    case DbFailure::Unsettled:
      why = QStringLiteral("文件旁留有其它程序未完成的日志，本用户不能写入它所在的文件夹，无法读取");
      break;
    // A file beside the year (the configuration, the template) found damaged: the engine's words
    // on it go to the log alone.
    case DbFailure::Damaged: why = QStringLiteral("文件已损坏"); break;
    case DbFailure::Unavailable: why = QStringLiteral("文件无法访问（") + engine + QStringLiteral("）"); break;
    default:
      // A row whose stored value cannot be taken leaves the engine nothing to say.
      why = engine.isEmpty() ? QStringLiteral("记录的内容无法识别") : engine;
      break;
  }
  ModLog::WriteErrorLog(ModLog::ErrorLine(where, QStringLiteral("读取失败：") + (engine.isEmpty() ? why : engine)));
  // The file that failed is named: the set's year, or the side file a read of its own went to.
  // (A year read as it stands is known by the path its link leads to.)
  const QString failed = Database::LastFailurePath();
  const bool side = !failed.isEmpty() &&
                    QFileInfo(failed).canonicalFilePath() != QFileInfo(Database::ConnectString()).canonicalFilePath();
  return own + (side ? QStringLiteral("\r\n读取数据文件") : QStringLiteral("\r\n读取账套数据文件")) +
         QDir::toNativeSeparators(side ? failed : Database::ConnectString()) + QStringLiteral("失败：") + why +
         QStringLiteral("。");
}

bool FailedOnTheSet() {
  const DbFailure kind = Database::LastFailureKind();
  return kind == DbFailure::Busy || kind == DbFailure::Gone || kind == DbFailure::Changed || MetDamage() ||
         kind == DbFailure::CannotFollow || kind == DbFailure::Unsettled || (kind == DbFailure::ReadOnly && Database::Connection().IsReadOnly());
}

// The executor reports from inside its caller's transaction as often as not: the report waits for
// the write to end.
void ShowStatementFailure() {
  if (!FailedOnTheSet()) NoticeAfterWrite(QStringLiteral("执行数据库操作时程序发生内部错误！"));
}

void TellStatementFailure(const QString& where) {
  const QString line = SetLine(where, QString());
  if (line.isEmpty()) {
    NoticeAfterWrite(QStringLiteral("执行数据库操作时程序发生内部错误！"));
  } else {
    NoticeAfterWrite(line, Msg::OKOnly + Msg::Exclamation);
  }
}

}  // namespace ModCommon
