#pragma once

#include <QString>

class DbConnection;

// Passwords an older release kept as typed in a users' table (TBL_User), made hashes all at once
// instead of one user's logon at a time: a user who has not logged on since would otherwise leave
// his password readable in the file, and in every copy of it, for ever. A hash still lets him log
// on with the password he knows (Passwords::Check).
namespace TypedPasswords {

// Rewrites every password of TBL_User on `db` kept as typed (neither empty nor a hash) as its hash,
// in one write transaction: all of them or none. A row another copy of the program changed since
// it was read keeps what that copy wrote. True when none is left as typed; false, with the reason
// in *why, when the table cannot be read or a write fails, nothing changed.
bool HashAll(DbConnection& db, QString* why = nullptr);
// The same for the database at `path`, opened for this alone.
bool HashAllIn(const QString& path, QString* why = nullptr);

}  // namespace TypedPasswords
