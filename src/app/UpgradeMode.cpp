/*
 * Reads the upgrade method from the first line of a small text file, falling back to manual.
 */
#include "app/UpgradeMode.h"

#include <QFile>

#include "data/ProgramFolder.h"

namespace ModUpgradeMode {

QString FilePath() { return ProgramFolder::DbFolder() + QStringLiteral("/Config/UpdateMethod.txt"); }

int GetUpdateMethod() {
  QFile file(FilePath());
  if (!file.exists()) {
    QFile created(FilePath());
    // The result is not checked: whether or not the file can be created, the answer is manual.
    created.open(QIODevice::WriteOnly);
    return Manual;
  }
  if (!file.open(QIODevice::ReadOnly)) return Manual;
  const QString line = QString::fromUtf8(file.readLine()).trimmed();
  // Only the leading digits count ("1 automatic" reads 1).
  qsizetype digits = 0;
  while (digits < line.size() && line.at(digits).isDigit() && line.at(digits).unicode() < 128) ++digits;
  bool ok = false;
  const int value = line.left(digits).toInt(&ok);
  // No leading digit, or a number too large for int, gives manual; other numbers pass unchanged,
  // even 7.
  return ok ? value : Manual;
}

}  // namespace ModUpgradeMode
