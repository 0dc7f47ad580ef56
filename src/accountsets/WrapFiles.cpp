#include "accountsets/WrapFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "accountsets/TemplateFiles.h"
#include "admin/UpdataList.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "platform/Clock.h"

namespace ModAccountWrap {
namespace {

bool IsDataFile(const QString& name) { return name.toUpper().endsWith(QLatin1String(".QZR")); }
bool IsWorkbook(const QString& name) {
  const QString upper = name.toUpper();
  return upper.endsWith(QLatin1String(".XLSX")) || upper.endsWith(QLatin1String(".XLS"));
}
bool IsLockFile(const QString& name) { return name.toUpper().endsWith(QLatin1String(".LDB")); }

QStringList FilesOf(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

}  // namespace

bool IsLiveLock(const QString& path) {
  if (!QFileInfo::exists(path)) return false;
  QLockFile probe(path);
  probe.setStaleLockTime(0);
  if (probe.tryLock(0)) {
    probe.unlock();  // it was stale: nothing holds the set
    return false;
  }
  return probe.error() == QLockFile::LockFailedError;
}

QStringList GetWrapList() {
  QStringList names = QDir(ProgramFolder::DbFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  names.removeAll(QStringLiteral("Config"));
  names.removeAll(QStringLiteral("Template"));
  return names;
}

QString GetYearOfFile(const QString& fileName) { return fileName.right(8).left(4); }

QStringList GetWrapYears(const QString& wrapName) {
  QStringList years;
  for (const QString& file : FilesOf(ProgramFolder::WrapFolder(wrapName))) {
    if (IsDataFile(file)) years << GetYearOfFile(file);
  }
  years.sort();
  return years;
}

bool IsWrapInUse(const ClsWrap& wrap) {
  for (const QString& file : FilesOf(wrap.FullFolder())) {
    if (IsLockFile(file) && IsLiveLock(wrap.FullFolder() + QLatin1Char('/') + file)) {
      ModCommon::MsgBox(QLatin1Char('[') + wrap.FUllName() + QStringLiteral("]正在使用中，请重新登录后重试。"),
                        Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
      return true;
    }
  }
  return false;
}

bool WrapFolderExists(const QString& name) {
  const QStringList folders = QDir(ProgramFolder::DbFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& folder : folders) {
    if (folder.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool RenameWrap(const QString& newName, const ClsWrap& wrap) {
  if (IsWrapInUse(wrap)) return false;
  if (WrapFolderExists(newName)) {
    ModCommon::MsgBox(QLatin1Char('[') + newName + QStringLiteral("]已存在，请重新输入。"),
                      Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
    return false;
  }
  const QString oldFolder = wrap.FullFolder();
  const QString newFolder = ProgramFolder::WrapFolder(newName);
  // A journal left by a crash belongs to its data file by name: renamed apart from it, the half
  // transaction it could undo would stay in the file. Opening the file lets the engine undo it.
  for (const QString& file : FilesOf(oldFolder)) {
    if (!IsDataFile(file)) continue;
    const QString path = oldFolder + QLatin1Char('/') + file;
    if (!QFileInfo::exists(path + QStringLiteral("-journal"))) continue;
    DbConnection settle;
    settle.Open(path);
    settle.Close();
    if (QFileInfo::exists(path + QStringLiteral("-journal"))) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.RenameWrap"),
                                              QStringLiteral("unfinished journal: ") + path));
      ModCommon::ShowMsg(QStringLiteral("账套更名失败，账套仍保留原来的名称。"));
      return false;
    }
  }
  if (!QDir().rename(oldFolder, newFolder)) return false;

  // Each rename done so far, so that a failure can put the set back as it was.
  std::vector<std::pair<QString, QString>> done;
  bool ok = true;
  for (const QString& file : FilesOf(newFolder)) {
    QString target;
    if (IsDataFile(file)) {
      target = newName + file.right(9);
    } else if (IsWorkbook(file)) {
      // The sheet opens <set>.xlsx by exactly that spelling: the extension stays lower case.
      target = newName + file.mid(file.lastIndexOf(QLatin1Char('.'))).toLower();
    } else {
      continue;
    }
    if (target == file) continue;
    const QString from = newFolder + QLatin1Char('/') + file;
    const QString to = newFolder + QLatin1Char('/') + target;
    ModCommon::SetFileAttr(from, ModCommon::FileAttr::Normal);
    if (QFileInfo::exists(to) || !QFile::rename(from, to)) {
      ok = false;
      break;
    }
    done.emplace_back(from, to);
  }
  if (ok) return true;
  for (auto it = done.rbegin(); it != done.rend(); ++it) QFile::rename(it->second, it->first);
  QDir().rename(newFolder, oldFolder);
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.RenameWrap"),
                                          oldFolder + QStringLiteral(" -> ") + newFolder));
  ModCommon::ShowMsg(QStringLiteral("账套更名失败，账套仍保留原来的名称。"));
  return false;
}

DeleteResult DeleteWrap(const ClsWrap& wrap) {
  if (IsWrapInUse(wrap)) return DeleteResult::Refused;
  const QString folder = QDir::cleanPath(wrap.FullFolder());
  if (wrap.Named.trimmed().isEmpty() || folder.toUpper().endsWith(QLatin1String("/DB")) ||
      !QFileInfo(folder).isDir()) {
    ModCommon::ShowMsg(QStringLiteral("删除失败！"));
    return DeleteResult::Refused;
  }
  int dataFiles = 0;
  for (const QString& file : FilesOf(folder)) {
    if (IsDataFile(file)) ++dataFiles;
  }
  const int style = Msg::YesNo + Msg::Exclamation;
  const QString operation = QStringLiteral("删除账套[") + wrap.Named + QLatin1Char(']');
  DeleteResult result = DeleteResult::Failed;
  if (dataFiles > 1) {
    if (ModCommon::MsgBox(QStringLiteral("是否要删除[") + wrap.Named + QString::number(wrap.Yeared) +
                              QStringLiteral("]年度账套。"),
                          style, QStringLiteral("提示信息")) != Msg::Yes) {
      return DeleteResult::Cancelled;
    }
    ModCommon::SetFileAttr(wrap.FullPath(), ModCommon::FileAttr::Normal);
    if (QFile::remove(wrap.FullPath())) result = DeleteResult::YearDeleted;
  } else {
    if (ModCommon::MsgBox(QStringLiteral("是否要删除账套[") + wrap.Named + QStringLiteral("]文件夹。"), style,
                          QStringLiteral("提示信息")) != Msg::Yes) {
      return DeleteResult::Cancelled;
    }
    if (ModCommon::DeleteFolder(folder)) result = DeleteResult::SetDeleted;
  }
  ModLog::WriteOperationLog(operation, result == DeleteResult::Failed ? QStringLiteral("失败") : QStringLiteral("成功"));
  ModUpdataList::CopyLogToUpload();
  return result;
}

QDate GetCurrentRangeEndDate() {
  const ClsAccountWrap& set = AccountWrap();
  const QString yearText = set.GetYear();
  if (yearText.isEmpty()) return Platform::Today();
  bool ok = false;
  const int year = yearText.toInt(&ok);
  if (!ok || !QDate(year, 1, 1).isValid()) {
    ModCommon::ShowInternalError(QStringLiteral("获取日期时"));
    return Platform::Today();
  }
  const int period = set.GetCurrentRange(false);
  if (period >= 12 || period < 1) return QDate(year, 12, 31);
  return QDate(year, period + 1, 1).addDays(-1);
}

QString GetWrapVersion() {
  const auto value = Database::GetValue(QStringLiteral("Select AWI_Version From TBL_AccountWrapInfo "));
  return value ? value->ToString() : QString();
}

QString GetTemplateVersion() {
  auto connection = Database::GetTemplateConnect(Database::TemplateKind);
  if (!connection) return QString();
  const QString version =
      Database::GetTemplateValue(QStringLiteral("Select AWI_Version From TBL_AccountWrapInfo "), *connection).ToString();
  Database::ReleaseConnection(connection);
  return version;
}

int CompareVersions(const QString& left, const QString& right) {
  const QString a = left.trimmed();
  const QString b = right.trimmed();
  if (a.isEmpty() || b.isEmpty()) return (a.isEmpty() ? 0 : 1) - (b.isEmpty() ? 0 : 1);
  const QStringList pa = a.split(QLatin1Char('.'));
  const QStringList pb = b.split(QLatin1Char('.'));
  for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    const qlonglong x = i < pa.size() ? pa.at(i).trimmed().toLongLong() : 0;
    const qlonglong y = i < pb.size() ? pb.at(i).trimmed().toLongLong() : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool IsWrapVersionCurrent() { return CompareVersions(GetWrapVersion(), GetTemplateVersion()) >= 0; }

}  // namespace ModAccountWrap

namespace ModCommon {

bool CopyNewWrap(const QString& name, int year) {
  const QString folder = ProgramFolder::WrapFolder(name);
  const QString target = ProgramFolder::WrapFilePath(name, year);
  const QString templateDb = ProgramFolder::TemplateDbPath();
  const QString workbook = ModTemplateFiles::CommissionTemplatePath();
  auto fail = [&](const QString& why) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModCommon.CopyNewWrap"),
                                            QStringLiteral("账套") + target + QStringLiteral("创建失败。") + why));
    return false;
  };
  if (!QFileInfo::exists(templateDb)) {
    ModCommon::ShowMsg(QStringLiteral("没有找到模板数据库！"));
    return fail(QString());
  }
  if (!ModCommon::CreateFolder(folder)) return fail(QString());
  // Copies go to a temporary name first, so that a half-written file never takes the real name.
  auto copy = [](const QString& from, const QString& to) {
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(from, part)) return false;
    QFile::setPermissions(part, QFile::permissions(part) | QFileDevice::WriteOwner);
    QFile::remove(to);
    return QFile::rename(part, to);
  };
  if (!copy(templateDb, target)) return fail(QStringLiteral(" 复制模板数据库失败"));
  if (QFileInfo::exists(workbook) &&
      !copy(workbook, folder + QLatin1Char('/') + name + QStringLiteral(".xlsx"))) {
    return fail(QStringLiteral(" 复制委托单位工作簿失败"));
  }
  return true;
}

}  // namespace ModCommon
