#pragma once

#include <QString>

// A set made anew under its name (after a delete, a lost disk, a fresh install) carries an identity
// of its own, and its old backups another: once the user brings one of them back, the set takes the
// identity that backup carries, so that every backup of the old set restores it from then on. Every
// year of the set takes it, not only the one restored: a set whose years disagree says no identity.
//
// The change spans the set's year files, so it is noted first (<p>/DB/<set>/.taking-identity, hidden,
// carried by no copy of the folder) and the note settled whole: by the operation that wrote it once
// the backup is in place, else by the next start.
namespace ModAccountWrap {

// <p>/DB/<set>/.taking-identity
QString IdentityTakenNotePath(const QString& setName);
// Notes that the set `setName`'s years carrying `from` take `to`. False, with the reason in *why,
// where the note cannot be written: nothing then changes.
bool NoteIdentityTaken(const QString& setName, const QString& from, const QString& to, QString* why);
// Takes the note back: the operation that wrote it stopped before it put anything in place.
void DropIdentityTaken(const QString& setName);
// Gives every year of the set that carries the noted `from` the identity `to` (a year that cannot be
// read is passed over), records `from` as given up, then removes the note. "" where it is done or no
// note stands; otherwise the user's line naming the year file that could not take it (the note
// stays, and the next start tries again).
QString SettleIdentityTaken(const QString& setName);
// The same for every set with a note, at the start.
void SettleInterruptedIdentityTakings();
// For each set whose note the start could not settle, the user's message: which file stands in the way.
QStringList UnsettledIdentityTexts();

// The identities the set gave up for its old backups' (<p>/DB/<set>/.given-up-identities): the
// backups and exports it made before, and the copy a restore kept of the year it replaced, carry
// them, and are its own. Empty where the record is missing or cannot be read (then they are asked
// about again, as another set's would be).
QStringList IdentitiesGivenUp(const QString& setName);

}  // namespace ModAccountWrap
