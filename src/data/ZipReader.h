#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Reads the entries of a zip archive (an .xlsx workbook is one).
namespace ZipReader {

// The names of every entry; nothing when the file is not a readable zip archive.
std::optional<QStringList> Entries(const QString& zipPath);
// What one entry may unpack to. A workbook part of this program is a few kilobytes; a damaged or
// crafted archive can pack gigabytes into a small file, which must never be unpacked into memory.
inline constexpr qint64 kMaxEntryBytes = 64 * 1024 * 1024;

// The content of one entry, its name compared ignoring case; nothing when the archive or the
// entry cannot be read, or the entry unpacks to more than `limit` bytes.
std::optional<QByteArray> Read(const QString& zipPath, const QString& entry, qint64 limit = kMaxEntryBytes);

}  // namespace ZipReader
