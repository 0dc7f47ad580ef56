#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace ModBackup {
struct YearCopy;
}

// Account-set folders carried out of the program's DB folder and back: the converter's export and
// import, and the safety copy it keeps before an upgrade. Year files are copied with the log or
// journal beside them, opened where they are copied and checked; every file is written under a
// temporary name and renamed over its place, so a copy cut short leaves each file either as it was
// or whole and new.
namespace ModSetTransfer {

// Copies the files of `from` (and of its subfolders) into `to`, creating it when missing;
// same-named files there are replaced, others stay. Lock files, the engine's companion files and
// half-made copies are not copied. `from` is the program's own: its databases are copied as
// CopyDatabase copies them. False, with the reason in *why, at the first file that fails.
bool CopyFolder(const QString& from, const QString& to, QString* why = nullptr);

// Puts a copy of the program's own database `from` in place of `to`: made through the engine,
// which reads the file as it stands at one moment however the other copies of the program write
// it meanwhile, checked, renamed over `to`. A log left beside `to` is settled first. Nobody may have
// `to` open. `year`, when given, says `from` is a year file, whose copy is judged as one
// (ModBackup::YearCopy). The configuration database is copied with no password kept as typed: any
// such password is rewritten as its hash in `from` itself first (TypedPasswords), and the copy is
// refused when that fails.
bool CopyDatabase(const QString& from, const QString& to, QString* why = nullptr, ModBackup::YearCopy* year = nullptr);

// A further judgement of a sound copy, whole by itself at `copy`, before it takes its place at
// `target`: false, with the reason in *why, refuses it.
using CopyJudge = std::function<bool(const QString& copy, const QString& target, QString* why)>;

// Puts a copy of the database `from`, which is not the program's own (another program's, the
// user's), in place of `to`: read with the log or journal beside it as DbStillCopy reads it, so
// that nothing is written in `from` or beside it; checked, judged by `judge` when given, renamed
// over `to`. A log left beside `to` is settled first. Nobody may have `to` open. *told gets the
// line the user reads where another program writes `from` all the while it is read, where the
// system will not read it, or where the copy cannot be written (the disk full, say).
bool BringInDatabase(const QString& from, const QString& to, QString* why = nullptr, QString* told = nullptr,
                     const CopyJudge& judge = {});

// The folders directly below DB that are copied: every folder but hidden ones (sets being made
// or removed), sorted by name.
QStringList DataFolders();

// Copies every data folder into `target`/<name>, every set held meanwhile as a rename holds it.
// False, nothing copied, when another program has a set in use (its lock file's name in
// *heldLock) or a set's lock cannot be used (told, *heldLock empty), and, the user's text in
// *told (ModBackup::NotOwnExportText), where a year file's schema is not the program's own, which
// the import would refuse. A target at or below what the
// program keeps (DB above all, where the copy would copy itself) is refused before anything is
// written, the user's text in *told.
bool ExportData(const QString& target, QString* why = nullptr, QString* heldLock = nullptr, QString* told = nullptr);

// The set folder a year file's stem belongs to: the stem less "_" and its four-digit year.
// "" for a stem too short to have one.
QString SetNameOfStem(const QString& stem);

enum class ImportResult { Done, Missing, InUse, Failed, Refused };
struct ImportOutcome {
  ImportResult result = ImportResult::Done;
  QString setName;  // the set at which it stopped
  QString why;
  QString told;  // the line the user reads under the failure or refusal, where there is one
  // Said after the import, whether it ended or stopped: for each set imported, each year brought
  // whose year before or after stayed as it was, its openings no longer following (ModYearsApart).
  QStringList apart;
  // Said after those lines: for each set imported beside another set carrying the identity its
  // files brought (the set exported, renamed, and the export imported), that it took one of its
  // own and whose the backups made before are; for each whose years here could not be read to
  // check the identity, which file and why.
  QStringList identity;
};

// For each stem in order, copies the folder of its set from `source` over the set's folder in
// DB, once per set; the set's files the source does not bring stay. Stops at a set whose folder is
// missing in `source`, at a set in use (a live lock beside one of its year files: another program,
// or this one, has it open), at a lock that cannot be used (told; Failed), at a copy that fails,
// and (Refused) at a year file whose schema is not what the program's scripts make for its version
// (YearSchema) or that carries another set's identity than the set's years here (SetIdentity.h;
// where either carries none, the folder's name decides). Where the set here says no identity and
// another set carries the one its files bring, they take a fresh one (ModAccountWrap::
// FreshWhereTaken) before they are placed; the source is never written. Every year file of a set is brought in and
// judged beside its place before any takes it, so a year file refused or unreadable leaves its set
// as it was; the sets before it stay imported, and so do the files of its set copied before a
// later file fails. Each set's year files are locked from that check until its copy is done, so
// that no program opens one of them meanwhile.
// The set's record of former names keeps its names and takes those the source's record brings
// (ModAccountWrap::MergeFormerNames), in place before the first year file; a record on either side
// that cannot be read stops the set (Failed, the record named in `told`) before anything is brought
// in.
ImportOutcome ImportSets(const QString& source, const QStringList& stems);

// Puts in place the year files a set's import had brought in whole beside their places and was
// putting in place when it was killed (its note, in the set's folder, names them): the set is then
// wholly imported, never half. An import killed before the note was whole left the set as it was,
// and its copies are leftovers; a folder it made for a set new here, left with no year file, goes
// with them. Runs at start, before leftovers are removed, and may itself be killed and run again.
void SettleInterruptedImports();
// The notes of imports the start could not finish, and the copies they still have waiting: kept
// for the next start, never removed as leftovers.
QStringList FilesOfUnfinishedImports();
// For each of those sets, the user's message: which copies wait, where, and why they could not be
// put there.
QStringList UnfinishedImportTexts();
// The same for the set `setName`; "" where no import of it waits.
QString UnfinishedImportText(const QString& setName);

}  // namespace ModSetTransfer
