#include "periodend/CloseJournal.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "admin/UpdataList.h"
#include "data/Database.h"
#include "data/FileHelpers.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "platform/StepPoints.h"

namespace ModCloseJournal {
namespace {

const QString kSucceeded = QStringLiteral("成功");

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

bool Write(const Entry& entry) {
  QByteArray text;
  text += QByteArray("operation=") + (entry.operation == Operation::Close ? "close" : "reopen") + '\n';
  text += "set=" + Text(entry.setName) + '\n';
  text += "year=" + QByteArray::number(entry.year) + '\n';
  text += "period=" + QByteArray::number(entry.period) + '\n';
  text += "statement=" + Text(entry.statement) + '\n';
  text += "log=" + Text(entry.logOperation) + '\n';
  text += "user=" + Text(entry.user) + '\n';
  text += "queueMark=" + QByteArray::number(entry.queueMark) + '\n';
  text += "logSize=" + QByteArray::number(entry.logSize) + '\n';
  text += QByteArray("queued=") + (entry.queued ? "1" : "0") + '\n';
  QSaveFile file(Path());
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
  return ModCommon::CommitWhole(file);
}

std::optional<Entry> Read() {
  QFile file(Path());
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  Entry entry;
  bool known = false;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) continue;
    const QByteArray key = line.left(equals);
    const QByteArray value = line.mid(equals + 1);
    if (key == "operation") {
      known = value == "close" || value == "reopen";
      entry.operation = value == "reopen" ? Operation::Reopen : Operation::Close;
    } else if (key == "set") {
      entry.setName = FromText(value);
    } else if (key == "year") {
      entry.year = value.toInt();
    } else if (key == "period") {
      entry.period = value.toInt();
    } else if (key == "statement") {
      entry.statement = FromText(value);
    } else if (key == "log") {
      entry.logOperation = FromText(value);
    } else if (key == "user") {
      entry.user = FromText(value);
    } else if (key == "queueMark") {
      entry.queueMark = value.toLongLong();
    } else if (key == "logSize") {
      entry.logSize = value.toLongLong();
    } else if (key == "queued") {
      entry.queued = value == "1";
    }
  }
  if (!known || entry.setName.isEmpty() || entry.period < 1 || entry.period > 12 || entry.logOperation.isEmpty()) {
    Note(QStringLiteral("an unreadable journal: ") + Path());
    return std::nullopt;
  }
  return entry;
}

bool Remove() { return !QFile::exists(Path()) || QFile::remove(Path()); }

void SettleInterrupted() {
  if (!QFile::exists(Path())) return;
  std::optional<Entry> entry = Read();
  if (!entry) {
    Remove();  // Read has logged it; nothing can be done with it
    return;
  }
  const std::optional<bool> committed = Committed(*entry);
  if (!committed) {
    Note(QStringLiteral("the year file cannot be read; the journal waits: ") + entry->setName);
    return;
  }
  if (!*committed) {
    Remove();
    return;
  }
  if (!entry->queued && !entry->statement.isEmpty()) {
    // Until the journal notes it queued, the replay has not run: a statement queued is still there.
    if (!ModUpdataList::QueueUpdateSqls({entry->statement}, entry->queueMark)) {
      Note(QStringLiteral("the management end's statement cannot be queued; the journal waits: ") + entry->setName);
      return;
    }
    Platform::StepDone("close settled: queued");
    entry->queued = true;
    if (!Write(*entry)) {
      Note(QStringLiteral("the journal cannot be written: ") + Path());
      return;
    }
  }
  ModUpdataList::ApplyUpdateList();  // a management end out of reach keeps the queue for the next replay
  ModLog::WriteOperationLogOnce(entry->logOperation, kSucceeded, entry->user, entry->logSize);
  Platform::StepDone("close settled: logged");
  ModUpdataList::CopyLogToUpload();
  Remove();
}

}  // namespace ModCloseJournal
