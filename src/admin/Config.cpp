/*
 * Keeps the workstation's mode and management-end address, and decides whether a new choice may be
 * stored. ApplySettings drives the work: it changes a copy of the record, has CanReachAdmin turn
 * the typed address into a database path through AdminDbPath and probe it, then hands the record
 * to SaveConfig, and only then updates the caller's copy. ReadConfig and SaveConfig each borrow a
 * connection to the configuration database and give it back before returning. FetchAdminAddress
 * stands apart and gets an address from the web service.
 */
#include "admin/Config.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

#include "admin/Soap.h"
#include "admin/Installation.h"
#include "data/Database.h"
#include "data/DbProbe.h"
#include "data/Messages.h"
#include "data/ModLog.h"

namespace ModConfig {

namespace {

void Log(const QString& text) { ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModConfig"), text)); }

// A Windows share answers names in any case; a folder mounted by hand on Linux does not, so the
// entry is looked up the way the share would have found it.
QString ChildIgnoringCase(const QString& folder, const QString& name) {
  const QString exact = folder + QLatin1Char('/') + name;
  // The exact spelling wins, so a folder holding both "DB" and "db" gives a predictable answer,
  // and the listing below is made only when it is needed.
  if (QFileInfo::exists(exact)) return exact;
  const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& entry : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder + QLatin1Char('/') + entry;
  }
  // Without a match the exact spelling is returned, so an absolute address still yields a path and
  // the failure shows when the file is opened.
  return exact;
}

// Characters that cannot stand in a computer name as the desktop's share mounts spell it.
bool CanNameComputer(const QString& address) {
  // A comma or "=" would break up the "server=...,share=..." name of the mount, and a slash would
  // add a folder level. An empty text passes here; AdminDbPath turns it away beforehand.
  for (const QChar ch : address) {
    if (ch.isSpace() || ch.category() == QChar::Other_Control || ch == QLatin1Char('/') || ch == QLatin1Char('\\') ||
        ch == QLatin1Char(',') || ch == QLatin1Char('=')) {
      return false;
    }
  }
  return true;
}

QString RuntimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // For user id 1000 the fallback is /run/user/1000.
  return runtime.isEmpty() ? QStringLiteral("/run/user/") + QString::number(getuid()) : runtime;
}

}  // namespace

std::optional<ConfigRecord> ReadConfig() {
  auto connection = Database::GetTemplateConnect(Database::ConfigKind);
  if (!connection) return std::nullopt;
  const auto rows = Database::GetTemplateRecordSet(
      QStringLiteral("SELECT CFG_IsSingle, CFG_ServerPath FROM TBL_Config ORDER BY rowid LIMIT 1"), *connection);
  // Given back before the rows are checked, so none of the returns below has to release it.
  Database::ReleaseConnection(connection);
  if (!rows) return std::nullopt;
  if (rows->RecordCount() == 0) {
    Log(QStringLiteral("TBL_Config holds no row"));
    return std::nullopt;
  }
  const DbValue single = rows->Value(0, 0);
  // An empty mode counts as unreadable: taken as false it would mean "connected". An empty address
  // is accepted and becomes "".
  if (!single.HasValue()) {
    Log(QStringLiteral("TBL_Config.CFG_IsSingle is empty"));
    return std::nullopt;
  }
  return ConfigRecord{single.ToBool(), ModCommon::NullToEmpty(rows->Value(0, 1)).ToString()};
}

bool SaveConfig(const ConfigRecord& record) {
  auto connection = Database::GetTemplateConnect(Database::ConfigKind);
  if (!connection) return false;
  const DbParams values{record.IsSingle, record.ServerPath};
  // The UPDATE has no WHERE because the table is meant to hold one row. The count decides what
  // follows: 1 is stored, 0 means no row and leads to the INSERT, a negative count is an error and
  // skips it.
  int written =
      Database::ExecuteTemplate(QStringLiteral("UPDATE TBL_Config SET CFG_IsSingle = ?, CFG_ServerPath = ?"), *connection,
                                values);
  // The row is made with the database; should it be gone, the settings bring it back rather
  // than be lost while the save looks successful.
  if (written == 0) {
    written = Database::ExecuteTemplate(
        QStringLiteral("INSERT INTO TBL_Config (CFG_IsSingle, CFG_ServerPath) VALUES (?, ?)"), *connection, values);
  }
  if (written < 0) Log(QStringLiteral("cannot save the settings: ") + connection->LastError());
  Database::ReleaseConnection(connection);
  return written > 0;
}

QString AdminDbPath(const QString& address) {
  const QString trimmed = address.trimmed();
  if (trimmed.isEmpty()) return {};
  if (QDir::isAbsolutePath(trimmed)) {
    // The inner call finds the folder and the outer one the file inside it: "/mnt/srv/" holding
    // "db/Admin.qzr" gives /mnt/srv/db/Admin.qzr.
    return ChildIgnoringCase(ChildIgnoringCase(QDir::cleanPath(trimmed), QStringLiteral("DB")),
                             QStringLiteral("admin.qzr"));
  }
  if (!CanNameComputer(trimmed)) return {};
  // " Server1 " becomes <runtime>/gvfs/smb-share:server=server1,share=db/admin.qzr.
  return RuntimeFolder() + QStringLiteral("/gvfs/smb-share:server=") + trimmed.toLower() +
         QStringLiteral(",share=db/admin.qzr");
}

bool CanReachAdmin(const QString& address) {
  const QString path = AdminDbPath(address);
  if (path.isEmpty()) {
    Log(QStringLiteral("no management end can be at the address ") + address.trimmed());
    return false;
  }
  QString why;
  if (DbProbe::OpensReadOnly(path, &why)) return true;
  Log(QStringLiteral("cannot open the management end's database: ") + why);
  return false;
}

std::optional<QString> AddressFromReply(const QString& reply) {
  if (!reply.startsWith(QStringLiteral("000"))) return std::nullopt;
  return reply.mid(3);
}

std::optional<QString> FetchAdminAddress() {
  return AddressFromReply(ModSoap::GetAdminIP(ModInstallation::Passport()));
}

bool ApplySettings(ConfigRecord& copy, bool single, const QString& typedAddress) {
  // All changes go into this copy, so every early return leaves the caller's record as it was.
  ConfigRecord next = copy;
  next.IsSingle = single;
  if (!single) {
    if (typedAddress.trimmed().isEmpty()) {
      ModCommon::ShowMsg(kNoAddress);
      return false;
    }
    if (!CanReachAdmin(typedAddress)) {
      ModCommon::ShowMsg(kUnreachable);
      return false;
    }
    next.ServerPath = typedAddress.trimmed();
  }
  if (!SaveConfig(next)) {
    ModCommon::ShowMsg(kSaveFailed);
    return false;
  }
  copy = next;
  if (!single) ModCommon::ShowMsg(kConnected);
  return true;
}

}  // namespace ModConfig
