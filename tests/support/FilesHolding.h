#pragma once

#include <QDirIterator>
#include <QFile>
#include <QStringList>

// The files below `root` (databases, their logs, copies of them) that hold the text in either
// encoding the program could write it in.
inline QStringList FilesHolding(const QString& root, const QString& text) {
  QStringList holding;
  const QByteArray utf8 = text.toUtf8();
  const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = file.readAll();
    if (bytes.contains(utf8) || bytes.contains(utf16)) holding << file.fileName();
  }
  return holding;
}
