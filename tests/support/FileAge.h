#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

// Dates a file's last change `seconds` back, as a file left by an earlier run would be; the file
// is made, empty, when missing. False when it cannot be done.
inline bool AgeFile(const QString& path, int seconds) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  return file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
}
