#pragma once

#include <QString>

class DbConnection;

// Which set a year file belongs to, whatever name it goes by: a random identity kept in the set's
// row of TBL_AccountWrapInfo (AWI_SetId), made once when the set is made, kept by a rename, copied
// into each new year, and so carried by every backup and export of the set. A set made later under
// a name another set gave up gets one of its own, and the files of the two are told apart. Files
// made before it was kept, and the template, carry none ("").
namespace ModAccountWrap {

// A fresh identity for a set being made: random, shared by no other set.
QString NewSetId();
// The identity the database open on `db` carries; "" where it has none or cannot say.
QString SetIdOf(DbConnection& db);
// The same of a year file or backup, opened only to be read; "" where it cannot be read.
QString SetIdInside(const QString& file);
// The identity the set's year files other than `exceptYear`'s carry, for a year that can no longer
// say its own: "" where none of them says one, or where they do not agree (nothing is guessed).
QString SetIdOfOtherYears(const QString& setName, int exceptYear);
// Gives the year file, which nobody else has open and which carries none, the identity `setId`:
// a file taken as the set's own by its name. A file of a schema before the identity was kept is
// brought up to the program's schema first. False, with the reason in *why, where it cannot be
// written or brought up to date.
bool GiveSetId(const QString& file, const QString& setId, QString* why);

}  // namespace ModAccountWrap
