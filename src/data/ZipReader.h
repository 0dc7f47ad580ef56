#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Reads the entries of a zip archive (an .xlsx workbook is one).
namespace ZipReader {

// The names of every entry; nothing when the file is not a readable zip archive.
std::optional<QStringList> Entries(const QString& zipPath);
// The content of one entry, its name compared ignoring case; nothing when the archive or the
// entry cannot be read.
std::optional<QByteArray> Read(const QString& zipPath, const QString& entry);

}  // namespace ZipReader
