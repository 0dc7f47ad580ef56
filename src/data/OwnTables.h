#pragma once

#include <QString>
#include <optional>

class DbConnection;

// Whether a database holds the tables the program's scripts of its kind make. The engine opens any
// SQLite file, and the scripts of a database whose version is above theirs never run: without this
// a set's year file copied over the configuration database would be taken for it, and read as one
// that holds no users.
namespace OwnTables {

// What the database open on `db` lacks of the tables, and of their columns, that the scripts of
// `kind` (the folder of its scripts below :/sql) had made by its version (PRAGMA user_version; a
// version above their newest is held to the newest), as a clause to follow the file's name for
// the user ("缺少本程序建立的表 TBL_User"); "" when it lacks nothing. Tables beyond them are a newer
// program's business. A database that holds tables but no version was made by none of the
// scripts: its tables are named as none of the program's. Nothing, with the reason in *why, when
// the database cannot be read.
std::optional<QString> Lacking(DbConnection& db, const QString& kind, QString* why = nullptr);

// The set whose year file the database open on `db` is, as the user knows it
// ("账套【甲公司】的2009年度文件"); "" when it names no set, as the template does, or holds no set's
// information at all (an empty file). Asked of a database that lacks nothing of the template's
// tables. Nothing, with the reason in *why, when it cannot be read.
std::optional<QString> YearFileOf(DbConnection& db, QString* why = nullptr);

}  // namespace OwnTables
