#pragma once

#include <QString>
#include <optional>

// The journal of a month close or reopen under way. The period is committed in the year file;
// the management end's statement and the operation-log line follow in other files. The journal
// is written before the commit, so that a program killed after the commit tells the management
// end and writes the line at its next start, and one killed before it forgets the attempt.
namespace ModCloseJournal {

enum class Operation { Close, Reopen };

struct Entry {
  Operation operation = Operation::Close;
  QString setName;
  int year = 0;
  int period = 0;        // the period closed or reopened
  QString statement;     // for the management end's queue (encoded); empty when it could not be built
  QString logOperation;  // the operation-log line's operation
  QString user;          // who closed: the line names him when a later start writes it
  qint64 queueMark = 0;  // the queue's highest id before the statement was queued
  qint64 logSize = 0;    // the operation log's size before the line was written
  bool queued = false;   // the statement is in the queue (the replay may since have taken it out)
  // Names the close or reopen in the configuration database: the commit that queues its statement
  // notes it there, and the replay leaves the note, so a journal that does not tell it queued yet
  // (killed before it could) learns there that it was. Empty in a journal written before closes
  // had one: its queue mark stands in, which a replay since defeats.
  QString token;
};

// A token no other close or reopen has.
QString NewToken();

// <p>/DB/.close-journal: hidden, so that no set list shows it. The journal of the close or reopen
// under way; one an earlier close left waiting is kept beside it as ".close-journal.<n>".
QString Path();
// Replaces the journal in one step (a killed write leaves the previous journal or none).
bool Write(const Entry& entry);
bool Remove();

// Finishes what a killed close or reopen left, the journals kept beside first, oldest first: when
// the year file holds the period committed, queues the statement and writes the log line unless
// they already are there, and copies the log for upload; when it does not, the attempt is
// forgotten. Finishing again changes nothing. A journal that cannot be finished yet (its year
// file or the configuration database out of reach) waits for the next start.
void SettleInterrupted();

// Before a close or reopen writes its journal: what an earlier one left is settled, and what must
// still wait is kept beside, so that the new journal replaces nothing. False, with the reason,
// when a waiting journal could not be kept.
bool SettleBeforeNew(QString* why);

}  // namespace ModCloseJournal
