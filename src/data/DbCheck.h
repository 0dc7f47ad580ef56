#pragma once

#include <QString>

class DbConnection;

// The engine's integrity check of a whole database file, shared out over several connections on
// threads of their own, so that a year file of many megabytes is judged in the time of its largest
// table rather than of all of them.
namespace DbCheck {

// Opens `db` on the file and answers as PRAGMA integrity_check would: true when it finds nothing
// wrong, else false with the first thing found (or why the file cannot be read) in *why. `db` is
// left open either way when it opened, with the small page cache of a check.
//
// The check is made of parts that together are the engine's full check: PRAGMA quick_check of the
// whole file (every page of every tree and of the free list used exactly once, every record
// readable, NOT NULL and CHECK constraints) and PRAGMA integrity_check(<table>) of every table,
// which adds what the quick check leaves out: each index holds exactly its table's rows, and a
// UNIQUE index no two equal keys.
bool IsSound(DbConnection& db, const QString& path, QString* why);

}  // namespace DbCheck
