#pragma once

#include <QString>

class DbConnection;

// Whether a year file holds only what the program's template scripts make: the tables, indexes,
// triggers and views the scripts up to the file's version (PRAGMA user_version) leave, each as they
// define it, and nothing else. A file from outside the program (a backup restored, a set imported)
// may carry an object of somebody else's, a trigger that rewrites every voucher line entered from
// then on, which no check of the file's pages or of its rows would see.
namespace YearSchema {

// Compares the schema of the database open on `db` with the scripts' schema for its version,
// object by object: kind, name, table and definition (its spacing aside). The scripts' schema is
// made once a version for the process, on a private database in memory; the file's is read from
// its sqlite_master alone. False where they differ: *told gets `subject` followed by what differs,
// naming each object by its kind and name ("所选文件含有本程序没有建立的触发器 TR_X。"), or that a
// newer program made the file, whose schema this program cannot know; *why gets the same for the
// log. False, with the reason in *why alone, where either schema cannot be read.
bool IsOwn(DbConnection& db, const QString& subject, QString* why = nullptr, QString* told = nullptr);

}  // namespace YearSchema
