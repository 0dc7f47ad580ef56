#pragma once

#include <QString>
#include <utility>

class DbConnection;

// Which set a year file belongs to, whatever name it goes by: a random identity kept in the set's
// row of TBL_AccountWrapInfo (AWI_SetId), made once when the set is made, kept by a rename, copied
// into each new year, and so carried by every backup and export of the set. A set made later under
// a name another set gave up gets one of its own, and the files of the two are told apart. Files
// made before it was kept, and the template, carry none ("").
//
// No two sets in the program folder carry one identity: a set brought back in beside the set it
// became (exported, renamed, the export imported) takes one of its own (FreshWhereTaken).
namespace ModAccountWrap {

// What a file says of its set: the identity it carries ("" where it carries none), or that it
// could not be read, and why. A file that cannot be read is not one that carries none: the name
// then decides only because nothing else can, and the user is told which file and why.
struct SetIdReading {
  QString id;
  QString unreadFile;  // the file that could not be read; "" where it was read
  QString why;         // why it could not be read

  bool Unread() const { return !unreadFile.isEmpty(); }
  // The user's line naming the file that could not be read and why; "" where it was read.
  QString Told() const;
};

// A fresh identity for a set being made: random, shared by no other set.
QString NewSetId();
// The identity the database open on `db` carries.
SetIdReading ReadSetId(DbConnection& db);
// The same of a year file or backup, opened only to be read.
SetIdReading ReadSetId(const QString& file);
// ReadSetId(file).id, where a file that cannot be read and one that carries none are alike.
QString SetIdInside(const QString& file);
// The identity the set's year files other than `exceptYear`'s carry, for a year that can no longer
// say its own: "" where none of them says one, or where they do not agree (nothing is guessed). A
// year among them that cannot be read is named (the first such) where none of the others says one.
SetIdReading ReadSetIdOfOtherYears(const QString& setName, int exceptYear);
QString SetIdOfOtherYears(const QString& setName, int exceptYear);
// Which set other than `exceptSet` carries `setId` in one of its year files: `set`, "" where none
// is known to. A year file that cannot be read may carry it all the same: the first such is named
// in `unread`, so that nobody takes "none" for certain where one file could not say.
struct SetIdCarrier {
  QString set;
  SetIdReading unread;

  // Whether no set here carries it, as far as every year file could say.
  bool NoneForCertain() const { return set.isEmpty() && !unread.Unread(); }
};
SetIdCarrier FindSetCarrying(const QString& setId, const QString& exceptSet);
// Gives the year file, which nobody else has open and which carries none, the identity `setId`:
// a file taken as the set's own by its name. A file of a schema before the identity was kept is
// brought up to the program's schema first. False, with the reason in *why, where it cannot be
// written or brought up to date.
bool GiveSetId(const QString& file, const QString& setId, QString* why);
// Replaces the identity the copy `file`, which nobody else has open, carries with `setId`.
bool ReplaceSetId(const QString& file, const QString& setId, QString* why);

// The identity the copies of one set's year files about to be placed under `setName`, a set that
// says none of its own, take: each keeps its own (a set deleted and brought back keeps its old
// backups), unless another set in the program folder carries it, or may carry it in a year file
// that cannot be read, when every such copy takes one fresh identity, the same for all of them.
class FreshWhereTaken {
 public:
  explicit FreshWhereTaken(QString setName) : setName_(std::move(setName)) {}
  // Gives the copy `file` its identity. False, with the reason in *why, where it cannot be written.
  bool Settle(const QString& file, QString* why);
  // The set that carried the identity the copies brought; "" where none did.
  const QString& OtherSet() const { return otherSet_; }
  // The year file that could not be read and so may have carried it; unread where none.
  const SetIdReading& Unread() const { return unread_; }

 private:
  QString setName_;
  QString taken_;  // the identity another set carries
  QString fresh_;
  QString otherSet_;
  SetIdReading unread_;
};

}  // namespace ModAccountWrap
