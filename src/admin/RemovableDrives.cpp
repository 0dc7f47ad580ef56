#include "admin/RemovableDrives.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ModRemovableDrives {
namespace {

SystemTables& SystemTablesInUse() {
  static SystemTables tables;
  return tables;
}

// The table writes a blank, a tab, a line end and a backslash in a path as "\ooo" (octal), so that
// its fields stay apart: a stick labelled "MY DISK" is mounted at ".../MY\040DISK" there.
QString UnescapeMountField(const QByteArray& field) {
  QByteArray bytes;
  bytes.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    const char c = field.at(i);
    if (c == '\\' && i + 3 < field.size()) {
      bool ok = false;
      const int code = field.mid(i + 1, 3).toInt(&ok, 8);
      if (ok && code < 256) {
        bytes.append(static_cast<char>(code));
        i += 3;
        continue;
      }
    }
    bytes.append(c);
  }
  return QFile::decodeName(bytes);
}

QByteArray FirstLineOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readLine().trimmed();
}

}  // namespace

void SetSystemTables(const SystemTables& tables) { SystemTablesInUse() = tables; }
const SystemTables& CurrentSystemTables() { return SystemTablesInUse(); }

QList<Mount> ReadMountTable(const QString& path) {
  QList<Mount> mounts;
  QFile file(path);
  // The kernel's tables report a size of 0: read until the end, never by size.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return mounts;
  const QByteArray all = file.readAll();
  for (const QByteArray& line : all.split('\n')) {
    // id parent major:minor root mount-point options [optional fields...] - fs-type source options
    const QList<QByteArray> fields = line.split(' ');
    const qsizetype separator = fields.indexOf(QByteArray("-"));
    if (fields.size() < 5 || separator < 6 || separator + 1 >= fields.size()) continue;
    mounts << Mount{QString::fromLatin1(fields.at(2)), UnescapeMountField(fields.at(4)),
                    UnescapeMountField(fields.at(separator + 1))};
  }
  return mounts;
}

bool IsRemovableDevice(const QString& sysRoot, const QString& device) {
  // /sys/dev/block/<major:minor> links to the device's folder; a partition's folder lies in its
  // disk's, and only the disk carries the flag.
  static const QRegularExpression kDevice(QStringLiteral("^[0-9]+:[0-9]+$"));
  if (!kDevice.match(device).hasMatch()) return false;
  const QString folder = QFileInfo(sysRoot + QStringLiteral("/dev/block/") + device).canonicalFilePath();
  if (folder.isEmpty()) return false;
  const bool partition = QFileInfo::exists(folder + QStringLiteral("/partition"));
  const QString disk = partition ? QFileInfo(folder).path() : folder;
  return FirstLineOf(disk + QStringLiteral("/removable")) == "1";
}

QStringList RemovableMountPoints(const SystemTables& tables) {
  QStringList points;
  for (const Mount& mount : ReadMountTable(tables.mountTable)) {
    if (mount.mountPoint == QLatin1String("/") || points.contains(mount.mountPoint)) continue;
    if (IsRemovableDevice(tables.sysRoot, mount.device)) points << mount.mountPoint;
  }
  return points;
}

}  // namespace ModRemovableDrives
