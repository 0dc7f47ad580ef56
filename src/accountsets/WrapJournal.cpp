/*
 * Keeps the one pending operation as named text fields in a single file, whose mere existence
 * marks unfinished work. Write and Read must agree on the field keys and operation words. Read
 * returns nothing both when the file is absent and when its content is unusable, and leaves the
 * file in place; Waiting tells the two apart.
 */
#include "accountsets/WrapJournal.h"

#include <QFile>

#include "data/JournalFile.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"

namespace ModWrapJournal {
namespace {

// Indexed by the numeric value of Operation, so the order must follow the enum: Rename is 1 and is
// stored as "rename".
const char* const kOperations[] = {"create", "rename", "delete"};

}  // namespace

QString Path() { return ProgramFolder::DbFolder() + QStringLiteral("/.wrap-journal"); }

bool Write(const Entry& entry) {
  // Set names hold no line breaks (control characters are refused), so a line per field is safe.
  ModJournalFile::Fields fields{
      {"operation", kOperations[static_cast<int>(entry.operation)]},
      {"name", entry.name.toUtf8()},
      {"newName", entry.newName.toUtf8()},
      {"year", QByteArray::number(entry.year)},
      {"told", entry.told ? "1" : "0"},
      {"user", QString(entry.user).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).toUtf8()}};
  // An unset mark is left out, because a written 0 would read back as a real mark.
  if (entry.queuedAfter) fields.emplace_back("queuedAfter", QByteArray::number(*entry.queuedAfter));
  if (entry.loggedAfter) fields.emplace_back("loggedAfter", QByteArray::number(*entry.loggedAfter));
  return ModJournalFile::Write(Path(), fields);
}

std::optional<Entry> Read() {
  if (!QFile::exists(Path())) return std::nullopt;
  // A failed read becomes an empty table, which matches no operation below and so is rejected as
  // unreadable.
  const auto fields = ModJournalFile::Read(Path()).value_or(QHash<QByteArray, QByteArray>());
  const auto text = [&](const char* key) { return QString::fromUtf8(fields.value(key)); };
  const auto mark = [&](const char* key) -> std::optional<qint64> {
    bool number = false;
    const qint64 value = fields.value(key).toLongLong(&number);
    return number ? std::optional<qint64>(value) : std::nullopt;
  };
  Entry entry;
  bool known = false;
  for (int i = 0; i < 3; ++i) {
    if (text("operation") == QLatin1String(kOperations[i])) {
      entry.operation = static_cast<Operation>(i);
      known = true;
    }
  }
  entry.name = text("name");
  entry.newName = text("newName");
  entry.year = text("year").toInt();
  entry.told = text("told") == QLatin1String("1");
  entry.user = text("user");
  entry.queuedAfter = mark("queuedAfter");
  entry.loggedAfter = mark("loggedAfter");
  if (!known || entry.name.isEmpty() || (entry.operation == Operation::Rename && entry.newName.isEmpty())) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModWrapJournal.Read"),
                                            QStringLiteral("an unreadable journal: ") + Path()));
    return std::nullopt;
  }
  return entry;
}

// A journal already gone counts as removed, so a repeated call still succeeds.
bool Remove() { return !QFile::exists(Path()) || QFile::remove(Path()); }

bool Waiting() { return QFile::exists(Path()); }

}  // namespace ModWrapJournal
