#include "periodend/CloseJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <map>

#include "admin/UpdataList.h"
#include "data/Database.h"
#include "data/FileHelpers.h"
#include "data/JournalFile.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "platform/StepPoints.h"

namespace ModCloseJournal {
namespace {

const QString kSucceeded = QStringLiteral("成功");
const QString kTokenPrefix = QStringLiteral("close:");

void Note(const QString& what) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModCloseJournal.SettleInterrupted"), what));
}

// Texts may hold anything a user typed, line breaks included: they are kept in base64.
QByteArray Text(const QString& value) { return value.toUtf8().toBase64(); }
QString FromText(const QByteArray& value) { return QString::fromUtf8(QByteArray::fromBase64(value)); }

// Whether the year file holds the period as the operation leaves it; nothing when it cannot be
// read.
std::optional<bool> Committed(const Entry& entry) {
  QString path = ProgramFolder::WrapFilePath(entry.setName, entry.year);
  if (!QFileInfo::exists(path)) return false;  // the set or year is gone, and the attempt with it
  auto connection = Database::GetTemplateConnect(path, -1);
  if (!connection) return std::nullopt;
  const auto flag = Database::GetTemplateRecordSet(QStringLiteral("SELECT Flag FROM TBL_Range WHERE Range=?"),
                                                   *connection, {DbValue(entry.period)});
  if (!flag) return std::nullopt;
  const bool closed = flag->RecordCount() > 0 && flag->Value(0, 0).ToBool();
  return closed == (entry.operation == Operation::Close);
}

}  // namespace

QString Path() { return ProgramFolder::DbFolder() + QStringLiteral("/.close-journal"); }

QString NewToken() { return kTokenPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces); }

namespace {

// The journals kept beside, by their number: the older ones have the lower numbers.
std::map<int, QString> WaitingBeside() {
  std::map<int, QString> waiting;
  const QFileInfo journal(Path());
  const QString prefix = journal.fileName() + QLatin1Char('.');
  for (const QString& name : journal.dir().entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
    bool number = false;
    const int n = name.mid(prefix.size()).toInt(&number);
    if (number && n > 0 && QString::number(n) == name.mid(prefix.size())) waiting.emplace(n, journal.dir().filePath(name));
  }
  return waiting;
}

bool WriteAt(const QString& path, const Entry& entry) {
  return ModJournalFile::Write(path, {{"operation", entry.operation == Operation::Close ? "close" : "reopen"},
                                      {"set", Text(entry.setName)},
                                      {"year", QByteArray::number(entry.year)},
                                      {"period", QByteArray::number(entry.period)},
                                      {"statement", Text(entry.statement)},
                                      {"log", Text(entry.logOperation)},
                                      {"user", Text(entry.user)},
                                      {"queueMark", QByteArray::number(entry.queueMark)},
                                      {"logSize", QByteArray::number(entry.logSize)},
                                      {"queued", entry.queued ? "1" : "0"},
                                      {"token", Text(entry.token)}});
}

std::optional<Entry> ReadAt(const QString& path) {
  const auto fields = ModJournalFile::Read(path);
  if (!fields) {
    Note(QStringLiteral("an unreadable journal: ") + path);
    return std::nullopt;
  }
  const QByteArray operation = fields->value("operation");
  const bool known = operation == "close" || operation == "reopen";
  Entry entry;
  entry.operation = operation == "reopen" ? Operation::Reopen : Operation::Close;
  entry.setName = FromText(fields->value("set"));
  entry.year = fields->value("year").toInt();
  entry.period = fields->value("period").toInt();
  entry.statement = FromText(fields->value("statement"));
  entry.logOperation = FromText(fields->value("log"));
  entry.user = FromText(fields->value("user"));
  entry.queueMark = fields->value("queueMark").toLongLong();
  entry.logSize = fields->value("logSize").toLongLong();
  entry.queued = fields->value("queued") == "1";
  entry.token = FromText(fields->value("token"));
  if (!known || entry.setName.isEmpty() || entry.period < 1 || entry.period > 12 || entry.logOperation.isEmpty()) {
    Note(QStringLiteral("an unreadable journal: ") + path);
    return std::nullopt;
  }
  return entry;
}

bool RemoveAt(const QString& path) { return !QFile::exists(path) || QFile::remove(path); }

// Queues the statement unless it was queued before: the replay may have taken it out of the queue
// since, but not the note of its token.
bool QueueOnce(const Entry& entry) {
  if (!entry.token.isEmpty()) return ModUpdataList::QueueUpdateSqlsOnce({entry.statement}, entry.token);
  // Journals without a token: a statement queued since the mark and not yet replayed is still there.
  return ModUpdataList::QueueUpdateSqls({entry.statement}, entry.queueMark).has_value();
}

// True when the journal no longer waits: finished, forgotten, or not to be understood.
bool SettleAt(const QString& path) {
  ModCommon::RemoveUnfinishedSave(path);
  if (!QFile::exists(path)) return true;
  std::optional<Entry> entry = ReadAt(path);
  if (!entry) {
    // Nothing can be done with it, and it holds back no later journal: it tells nothing.
    if (!RemoveAt(path)) Note(QStringLiteral("cannot remove ") + path);
    return true;
  }
  const std::optional<bool> committed = Committed(*entry);
  if (!committed) {
    Note(QStringLiteral("the year file cannot be read; the journal waits: ") + entry->setName);
    return false;
  }
  if (!*committed) return RemoveAt(path);
  if (!entry->queued && !entry->statement.isEmpty()) {
    if (!QueueOnce(*entry)) {
      Note(QStringLiteral("the management end's statement cannot be queued; the journal waits: ") + entry->setName);
      return false;
    }
    Platform::StepDone("close settled: queued");
    entry->queued = true;
    if (!WriteAt(path, *entry)) {
      Note(QStringLiteral("the journal cannot be written: ") + path);
      return false;
    }
  }
  ModUpdataList::ApplyUpdateList();  // a management end out of reach keeps the queue for the next replay
  ModLog::WriteOperationLogOnce(entry->logOperation, kSucceeded, entry->user, entry->logSize);
  Platform::StepDone("close settled: logged");
  ModUpdataList::CopyLogToUpload();
  return RemoveAt(path);
}

}  // namespace

bool Write(const Entry& entry) { return WriteAt(Path(), entry); }

bool Remove() { return RemoveAt(Path()); }

namespace {

// True when no journal waits any more.
bool SettleAll() {
  // In the order the closes were made, for the management end replays its queue in that order:
  // behind one that must wait, the later ones wait too.
  for (const auto& [n, path] : WaitingBeside()) {
    if (!SettleAt(path)) return false;
  }
  return SettleAt(Path());
}

}  // namespace

void SettleInterrupted() {
  // No journal is left to ask whether its statement was queued: the notes would only pile up.
  if (SettleAll()) ModUpdataList::ForgetQueuedTokens(kTokenPrefix);
}

bool SettleBeforeNew(QString* why) {
  SettleInterrupted();
  if (!QFile::exists(Path())) return true;
  const auto beside = WaitingBeside();
  const QString aside = Path() + QLatin1Char('.') + QString::number(beside.empty() ? 1 : beside.rbegin()->first + 1);
  if (ModCommon::RenameOver(Path(), aside, why)) return true;
  if (why) *why = QStringLiteral("a waiting journal cannot be kept: ") + *why;
  return false;
}

}  // namespace ModCloseJournal
