#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The names a set has gone by. A rename leaves the name inside every year file and backup as it
// was, so a year file that can no longer be read says nothing of which backups are its own: the
// record, kept in the set's folder and moved with it, says which names they may carry.
namespace ModAccountWrap {

// <p>/DB/<set>/.former-names: one name a line, hidden, so that no listing of files takes it for
// part of the set's data.
QString FormerNamesPath(const QString& setName);
// Whether a file of a set's folder, by its name, is that record: the one hidden file that is the
// set's own and goes wherever its year files are carried.
bool IsFormerNamesFile(const QString& fileName);
// The names recorded for the set; empty where it was never renamed (or renamed before the record
// was kept). Nothing where the record is there but cannot be read (no permission, a folder in its
// place, content that is no list of set names), with the user's line naming it and why in *told:
// an empty list then would lose every name it holds at the next rename.
std::optional<QStringList> ReadFormerNames(const QString& setName, QString* told = nullptr);
// The same, a record that cannot be read taken as empty: for hints only, never for a decision.
QStringList FormerNames(const QString& setName);
// What the record of the set `setName` here becomes when a copy of a set's folder, `broughtFolder`,
// is brought in over it: the names recorded here, then each name the copy's record holds that is
// neither among them nor the name the set goes by now. `grown` says whether the copy adds any;
// where its record holds no name, the record here is not read. Nothing where either record cannot
// be read, with the user's line naming it and why in *told: a record taken as empty, or one of no
// names copied over the set's own, would lose the names that find the set's backups.
struct FormerNamesMerge {
  QStringList names;
  bool grown = false;
};
std::optional<FormerNamesMerge> MergeFormerNames(const QString& setName, const QString& broughtFolder,
                                                 QString* told = nullptr);
// The record's content for `names`, as it is written whole.
QByteArray FormerNamesText(const QStringList& names);
// The name one of the program's own database files calls itself by inside (a set's year file, or
// a copy the program made and settled itself), opened as the program opens them; "" when it cannot
// be read. Never a backup or another file of the user's: an opening writes beside the file, and plays
// a log left there into it. ModBackup::LastListedBackup reads the name of a listed backup from its
// still copy.
QString NameInside(const QString& file);
// The set filed under `setName` went by `formerName`: the name is added to its record, written
// whole, where the record does not hold it yet (*added then true). A rename records the set's own
// name under its journal before anything moves, and the start that finishes a killed rename makes
// sure the renamed set's record holds it. No year file is opened for the name inside it (an
// opening writes beside the file): the names the set was filed under are the names its files were
// made under. False, the record as it was, with the reason in *why and the user's line naming the
// record in *told, when it cannot be read or written.
bool RecordFormerName(const QString& setName, const QString& formerName, QString* why, QString* told = nullptr,
                      bool* added = nullptr);
// A rename put back: the name it added (RecordFormerName) is taken out of the record again, which
// holds what it held before the rename (nothing left: no record). False, with the reason in *why,
// when the record cannot be read or written.
bool ForgetFormerName(const QString& setName, const QString& formerName, QString* why);

// The set that went by `name` before its latest renames, by the records of the sets there are now:
// the one set whose record holds the name; "" where none does, or more than one (a set made again
// under a name another gave up, and renamed in its turn), for nothing then says which.
QString RenamedTo(const QString& name);
// Said where a set chosen under `name` has no folder under that name any more (another copy of the
// program renamed or deleted it since): that it goes by that name no more, and by which name now
// where a record says so.
QString NoLongerNamedText(const QString& name);

}  // namespace ModAccountWrap
