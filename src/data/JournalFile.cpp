/*
 * Turns fields into "key=value" lines in their given order and back into a hash, where a repeated
 * key keeps its last value.
 */
#include "data/JournalFile.h"

#include <QFile>

#include "data/FileHelpers.h"

namespace ModJournalFile {

bool Write(const QString& path, const Fields& fields) {
  QByteArray text;
  for (const auto& [key, value] : fields) text += key + '=' + value + '\n';
  return ModCommon::WriteWhole(path, text);
}

std::optional<QHash<QByteArray, QByteArray>> Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QHash<QByteArray, QByteArray> fields;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // Split at the first "=", so "a=b=c" reads back as "b=c" under "a".
    const qsizetype equals = line.indexOf('=');
    if (equals >= 0) fields.insert(line.left(equals), line.mid(equals + 1));
  }
  return fields;
}

}  // namespace ModJournalFile
