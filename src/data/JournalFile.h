#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// The small notes an operation writes before its work and the next start reads to settle it: one
// "key=value" line per field. Values hold no line break; texts a user typed are the caller's to
// encode.
namespace ModJournalFile {

using Fields = std::vector<std::pair<QByteArray, QByteArray>>;

// Puts the note in place whole, or leaves the one that was there.
bool Write(const QString& path, const Fields& fields);

// The note's fields by key; nothing when it cannot be opened. Lines without "=" are skipped.
std::optional<QHash<QByteArray, QByteArray>> Read(const QString& path);

}  // namespace ModJournalFile
