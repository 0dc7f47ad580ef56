#pragma once

#include <QString>

class QDateTime;

namespace ModLog {

// Appends "yyyyMMdd hh:mm:ss" + seven spaces + text to <p>/Logs/<yyyyMMdd>.log, creating the
// folder and the day's file when missing. Never fails towards the caller: a line that cannot be
// written is lost silently.
void WriteErrorLog(const QString& text);

// Appends "<date-time>,<user>,<operation>,<result>" to the operation log of this computer. The
// user is the one named (who started an operation that a killed program left and a later start or
// operation finishes, whoever is logged on then), or else the current one; with neither, nothing
// is written.
void WriteOperationLog(const QString& operation, const QString& result, const QString& startedBy = QString());

// The operation log's size in bytes (0 while there is none): a mark taken before an operation
// that a later start may have to finish.
qint64 OperationLogSize();
// WriteOperationLog, unless a line of that operation and result already stands in the log beyond
// the mark: the start that finishes a killed operation logs it once, whether or not the killed
// program got as far as its line.
void WriteOperationLogOnce(const QString& operation, const QString& result, const QString& startedBy, qint64 mark);

// <p>/DB/Config/<computer name>.dat
QString GetOperationLogPath();

// The error-log text most error branches write: source, tab, description, tab, date and time.
QString ErrorLine(const QString& source, const QString& description);

}  // namespace ModLog

namespace ModCommon {

// The local host name, recorded once at start; "" before that.
QString GetComputerName();
void SetComputerName(const QString& name);

// The program's one general date-time text, used wherever a log line carries a moment.
QString GeneralDateTime(const QDateTime& moment);

}  // namespace ModCommon
