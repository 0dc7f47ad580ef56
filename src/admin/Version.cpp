/*
 * Formats the version and its short build number, and answers the server-backup calls with a
 * notice or an empty list.
 */
#include "admin/Version.h"

#include "data/Messages.h"

namespace ModInet {

QString FormatVersion(int major, int minor, int revision) {
  return QStringLiteral("%1.%2.%3")
      .arg(major)
      .arg(minor, 4, 10, QLatin1Char('0'))
      .arg(revision, 4, 10, QLatin1Char('0'));
}

QString GetVersion() { return FormatVersion(VersionMajor, VersionMinor, VersionRevision); }

QString BuildNumber(const QString& version) {
  const QString lastSeven = version.right(7);
  // The empty test keeps at(0) from reading an empty text. "0.0001.0000" ends in "01.0000" and is
  // cut to "1.0000"; "1.0012.0003" keeps "12.0003".
  const bool leadingZero = lastSeven.isEmpty() || lastSeven.at(0) == QLatin1Char('0');
  return leadingZero ? version.right(6) : lastSeven;
}

namespace {

bool NoServer() {
  ModCommon::MsgBox(QStringLiteral("本系统没有备份服务器，不能在服务器上备份或恢复账套。"));
  return false;
}

}  // namespace

bool UploadBackup(const QString& /*fileName*/) { return NoServer(); }
bool DownloadBackup(const QString& /*fileName*/) { return NoServer(); }
QString GetServerBackups() { return QString(); }

}  // namespace ModInet
