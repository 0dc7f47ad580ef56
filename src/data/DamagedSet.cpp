#include "data/DamagedSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "data/BusyText.h"
#include "data/Database.h"
#include "data/HeldNotices.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"

namespace ModCommon {
namespace {

bool& ToldAlready() {
  static bool told = false;
  return told;
}

std::function<bool()>& RestoreRightTest() {
  static std::function<bool()> test;
  return test;
}

}  // namespace

bool MetDamage() {
  const QString year = Database::ConnectString();
  return Database::LastFailureKind() == DbFailure::Damaged && !year.isEmpty() && Database::LastFailurePath() == year;
}

QString DamagedSetText() {
  const QString set = OpenSetName();
  const bool mayRestore = RestoreRightTest() && RestoreRightTest()();
  const QString file = QDir::toNativeSeparators(Database::ConnectString());
  // An object another tool put into the open year is named, with the other way out it leaves.
  const QString notOwn = Database::NotOwnFoundAtReopen();
  const QString what =
      notOwn.isEmpty()
          ? QString(QStringLiteral("】的年度文件已损坏，无法读取：") + file)
          : QString(QStringLiteral("】的年度文件的结构与本程序建立的不同，本程序不再写入它：") + file + QLatin1Char('\n') + notOwn +
                    QStringLiteral("\n如果这是用其它工具改动的，也可以用那个工具改回后重新登录。"));
  return QStringLiteral("账套【") + set + what + QLatin1Char('\n') + BackupsLine(set) + QLatin1Char('\n') +
         (mayRestore ? RestoreAtLogonLine() : WhoMayRestoreLine());
}

void TellDamage(const QString& where) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(where, QStringLiteral("年度文件已损坏：") + Database::LastError()));
  // One act of the user meets the damage in read after read, often over several pieces of work
  // (a window reads the set's year as it is built and again as it fills): it is told once, until
  // the user acts again.
  if (ToldAlready()) return;
  ToldAlready() = true;
  if (QCoreApplication::instance()) QTimer::singleShot(0, QCoreApplication::instance(), [] { ToldAlready() = false; });
  NoticeAfterWrite(DamagedSetText(), Msg::OKOnly + Msg::Exclamation);
}

void ForgetToldDamage() { ToldAlready() = false; }

bool ToldDamage(const QString& where) {
  if (!MetDamage()) return false;
  TellDamage(where);
  return true;
}

void BeginRead() { Database::ClearFailure(); }

void SetRestoreRightTest(std::function<bool()> test) { RestoreRightTest() = std::move(test); }

QString BackupsLine(const QString& set) {
  return QStringLiteral("账套【") + set + QStringLiteral("】的备份文件在文件夹：") +
         QDir::toNativeSeparators(ProgramFolder::BackFolder() + QLatin1Char('/') + set);
}

QString RestoreAtLogonLine() { return QStringLiteral("请重新登录，在账套管理中选择这个年度，从备份恢复。"); }

QString WhoMayRestoreLine() {
  return QStringLiteral("只有角色为“管理员”、“审核员”或“主管”的用户能从备份恢复这个年度，请由他们登录后在账套管理中选择这个年度恢复。");
}

}  // namespace ModCommon
