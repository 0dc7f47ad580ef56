#include "accountsets/WrapJournal.h"

#include <QFile>
#include <QSaveFile>

#include "data/FileHelpers.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"

namespace ModWrapJournal {
namespace {

const char* const kOperations[] = {"create", "rename", "delete"};

}  // namespace

QString Path() { return ProgramFolder::DbFolder() + QStringLiteral("/.wrap-journal"); }

bool Write(const Entry& entry) {
  // Set names hold no line breaks (control characters are refused), so a line per field is safe.
  QByteArray text;
  text += QByteArray("operation=") + kOperations[static_cast<int>(entry.operation)] + '\n';
  text += "name=" + entry.name.toUtf8() + '\n';
  text += "newName=" + entry.newName.toUtf8() + '\n';
  text += "year=" + QByteArray::number(entry.year) + '\n';
  text += QByteArray("told=") + (entry.told ? "1" : "0") + '\n';
  text += "user=" + QString(entry.user).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).toUtf8() + '\n';
  if (entry.queuedAfter) text += "queuedAfter=" + QByteArray::number(*entry.queuedAfter) + '\n';
  if (entry.loggedAfter) text += "loggedAfter=" + QByteArray::number(*entry.loggedAfter) + '\n';
  QSaveFile file(Path());
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
  return ModCommon::CommitWhole(file);
}

std::optional<Entry> Read() {
  QFile file(Path());
  if (!file.exists()) return std::nullopt;
  Entry entry;
  bool known = false;
  if (file.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : file.readAll().split('\n')) {
      const qsizetype equals = line.indexOf('=');
      if (equals < 0) continue;
      const QByteArray key = line.left(equals);
      const QString value = QString::fromUtf8(line.mid(equals + 1));
      if (key == "operation") {
        for (int i = 0; i < 3; ++i) {
          if (value == QLatin1String(kOperations[i])) {
            entry.operation = static_cast<Operation>(i);
            known = true;
          }
        }
      } else if (key == "name") {
        entry.name = value;
      } else if (key == "newName") {
        entry.newName = value;
      } else if (key == "year") {
        entry.year = value.toInt();
      } else if (key == "told") {
        entry.told = value == QLatin1String("1");
      } else if (key == "user") {
        entry.user = value;
      } else if (key == "queuedAfter" || key == "loggedAfter") {
        bool number = false;
        const qint64 mark = value.toLongLong(&number);
        if (number) (key == "queuedAfter" ? entry.queuedAfter : entry.loggedAfter) = mark;
      }
    }
  }
  if (!known || entry.name.isEmpty() || (entry.operation == Operation::Rename && entry.newName.isEmpty())) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModWrapJournal.Read"),
                                            QStringLiteral("an unreadable journal: ") + Path()));
    return std::nullopt;
  }
  return entry;
}

bool Remove() { return !QFile::exists(Path()) || QFile::remove(Path()); }

bool Waiting() { return QFile::exists(Path()); }

}  // namespace ModWrapJournal
