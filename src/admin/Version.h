#pragma once

#include <QString>

// The program's version as every part shows or sends it, and the server-backup operations that
// have no server behind them in this program.
namespace ModInet {

inline constexpr int VersionMajor = 0;
inline constexpr int VersionMinor = 1;
inline constexpr int VersionRevision = 0;

// "<major>.<minor>.<revision>", minor and revision with at least four digits: 1.0501.0003.
QString GetVersion();
QString FormatVersion(int major, int minor, int revision);

// The short build number the logon and About windows show: the last seven characters of the
// version, or the last six when the first of those seven is "0" (1.0501.0003 gives 1.0003).
QString BuildNumber(const QString& version);

// Server backups: there is no backup server. Uploading and downloading tell the user so and
// report false; the list of server backups is empty ("").
bool UploadBackup(const QString& fileName);
bool DownloadBackup(const QString& fileName);
QString GetServerBackups();

}  // namespace ModInet
