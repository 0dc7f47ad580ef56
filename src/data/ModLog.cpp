/*
 * Appends lines to two text logs: an error log with one file per day, and an operation log per
 * computer beside the configuration database. Each write opens its file, appends and closes it
 * again, so no handle is held between calls. The only shared state is the computer name, which
 * must be set before the operation log is used, since its file is named after it. A caller that
 * may have to finish an operation later takes OperationLogSize first and passes it to
 * WriteOperationLogOnce as the mark.
 */
#include "data/ModLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/ProgramFolder.h"
#include "data/User.h"
#include "platform/Clock.h"

namespace {

QString& ComputerNameStore() {
  static QString name;
  return name;
}

// Logs are plain UTF-8 text, one line per event; a line that cannot be written is dropped.
void AppendLine(const QString& path, const QString& line) {
  // Opened without the Text flag, so a line ends in a bare '\n' on each platform, the byte
  // WriteOperationLogOnce splits at.
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  file.write((line + QLatin1Char('\n')).toUtf8());
}

}  // namespace

namespace ModCommon {

QString GetComputerName() { return ComputerNameStore(); }
void SetComputerName(const QString& name) { ComputerNameStore() = name; }

QString GeneralDateTime(const QDateTime& moment) {
  return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

}  // namespace ModCommon

namespace ModLog {

void WriteErrorLog(const QString& text) {
  // One reading of the clock names both the file and the line, so a line never lands in the
  // file of the day before its own timestamp.
  const QDateTime now = Platform::Now();
  const QString folder = ProgramFolder::LogsFolder();
  if (!QDir().mkpath(folder)) return;
  AppendLine(folder + QLatin1Char('/') + now.toString(QStringLiteral("yyyyMMdd")) +
                 QStringLiteral(".log"),
             now.toString(QStringLiteral("yyyyMMdd hh:mm:ss")) + QStringLiteral("       ") + text);
}

QString GetOperationLogPath() {
  return QFileInfo(ProgramFolder::ConfigDbPath()).path() + QLatin1Char('/') +
         ModCommon::GetComputerName() + QStringLiteral(".dat");
}

void WriteOperationLog(const QString& operation, const QString& result, const QString& startedBy) {
  const ClsUser* current = ModCommon::CurrentUser();
  const QString user = !startedBy.isEmpty() ? startedBy : current ? current->UserName : QString();
  if (user.isEmpty()) return;
  AppendLine(GetOperationLogPath(), ModCommon::GeneralDateTime(Platform::Now()) + QLatin1Char(',') + user +
                                        QLatin1Char(',') + operation + QLatin1Char(',') + result);
}

qint64 OperationLogSize() { return QFileInfo(GetOperationLogPath()).size(); }

void WriteOperationLogOnce(const QString& operation, const QString& result, const QString& startedBy, qint64 mark) {
  QFile file(GetOperationLogPath());
  // A log that cannot be opened or positioned skips the search and the line is written: a repeated
  // line is preferred to a lost one.
  if (file.open(QIODevice::ReadOnly) && file.seek(mark)) {
    // Time and user are left out of the comparison. The leading comma keeps a longer name from
    // matching: ",close,ok" ends "...,admin,close,ok" but not "...,admin,year close,ok".
    const QByteArray ending = (QLatin1Char(',') + operation + QLatin1Char(',') + result).toUtf8();
    for (const QByteArray& line : file.readAll().split('\n')) {
      if (line.endsWith(ending)) return;
    }
  }
  WriteOperationLog(operation, result, startedBy);
}

QString ErrorLine(const QString& source, const QString& description) {
  return source + QLatin1Char('\t') + description + QLatin1Char('\t') +
         ModCommon::GeneralDateTime(Platform::Now());
}

}  // namespace ModLog
