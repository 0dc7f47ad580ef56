#pragma once

#include <QString>
#include <optional>

// The workstation's mode: standalone ("独立会计端") or connected to a management end
// ("连接到管理端") at an address, kept in the one row of TBL_Config in the configuration database.
// Only the settings dialog reads and writes it.
namespace ModConfig {

struct ConfigRecord {
  bool IsSingle = false;  // CFG_IsSingle
  QString ServerPath;     // CFG_ServerPath: the management end's computer name or IP address
};

// The stored row. Nothing, after a line in the error log, when the table, its row or its mode
// cannot be read.
std::optional<ConfigRecord> ReadConfig();

// Writes the record into the row, values bound. True once it is stored; false, after a line in
// the error log, when it could not be written, the row keeping its old values.
bool SaveConfig(const ConfigRecord& record);

// Where the management end's database is looked for at an address as typed (trimmed). A
// folder (an absolute path: a share mounted by hand) holds it as DB/admin.qzr. A computer name
// or IP address names the share "db" of that computer as the desktop mounts it:
// $XDG_RUNTIME_DIR/gvfs/smb-share:server=<address in lower case>,share=db/admin.qzr. "" when the
// address is empty or can name no computer (separators, blanks, commas inside it).
QString AdminDbPath(const QString& address);

// Whether the management end's database at that address can be opened. The file is opened
// read-only and closed again at once; nothing in it is read beyond its list of tables. A
// failure leaves a line in the error log.
bool CanReachAdmin(const QString& address);

// The management end's address in a reply of the web service: what follows the status "000"
// (empty when nothing follows). Nothing for any other reply, the empty one included.
std::optional<QString> AddressFromReply(const QString& reply);
// Asks the web service for this installation's management-end address.
std::optional<QString> FetchAdminAddress();

// OK of the settings dialog, on the dialog's copy of the stored row. Standalone keeps the stored
// address, whatever was typed. Connected first tests the management end at the typed address
// ("无法连接管理端。" when it cannot be reached, a prompt for an empty address) and keeps the
// address trimmed. The row is written next; a write that fails is told. True, with the copy
// brought up to what is stored, when the dialog may close; false, the copy as it was, when the
// dialog stays open.
bool ApplySettings(ConfigRecord& copy, bool single, const QString& typedAddress);

// The messages of the dialog.
inline const QString kUnreachable = QStringLiteral("无法连接管理端。");
inline const QString kConnected = QStringLiteral("成功连接管理端！");
inline const QString kNoAddress = QStringLiteral("请输入管理端IP地址。");
inline const QString kSaveFailed = QStringLiteral("系统设置保存失败，请重试。");

}  // namespace ModConfig
