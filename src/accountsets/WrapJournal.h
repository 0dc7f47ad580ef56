#pragma once

#include <QString>
#include <optional>

// The journal of the account-set operation under way. Creating, renaming and deleting a set
// touch several files and the management-end queue; the journal is written before the first step
// that cannot be taken back, so that a program killed half-way finishes the operation at its
// next start instead of leaving a half-made, half-renamed or half-deleted set. One operation runs
// at a time (the program folder admits one running copy), so there is one journal.
namespace ModWrapJournal {

enum class Operation { Create, Rename, Delete };

struct Entry {
  Operation operation = Operation::Create;
  QString name;     // the set; for a rename its old name
  QString newName;  // a rename's new name
  int year = 0;     // a creation's first year; the year file a delete removes, 0 for the whole set
  bool told = false;  // the management end's news is queued (and a delete logged)
  QString user;       // who started it: the operation log names him when a later start finishes it
  // Where the news of a rename or delete begins: the queue's highest id and the operation log's
  // size before them. A program killed after telling but before noting `told` leaves what it
  // told above these marks, and the start that finishes the work tells only what is not there.
  std::optional<qint64> queuedAfter = std::nullopt;
  std::optional<qint64> loggedAfter = std::nullopt;
};

// <p>/DB/.wrap-journal: hidden, so that no set list shows it.
QString Path();
// Replaces the journal in one step (a killed write leaves the previous journal or none).
bool Write(const Entry& entry);
// The journal left behind; nothing when there is none. A journal that cannot be understood is
// logged and nothing is returned.
std::optional<Entry> Read();
bool Remove();
// A journal is left that this run has not finished. A second operation must not start then: its
// journal would take the place of the waiting one, and the next start would never finish it.
bool Waiting();

}  // namespace ModWrapJournal
