#pragma once

#include <QString>

// The program's update folder <p>/Update, where an upgrade waits for the updater, and the marker
// <p>/Update/download/update.txt that tells the next start a complete upgrade is waiting. Both
// the online and the drive upgrade stage through here, so that an upgrade cut short by a failure
// or a crash never looks complete.
namespace ModUpdateFolder {

QString Path();

// Copies everything below `from` (hidden files and subfolders too, byte for byte) into the update
// folder, replacing same-named files, which keep their permissions. The files are first copied
// into a staging folder inside the update folder, where a failed or cut copy changes nothing
// there; then a marker already there goes (from the first file replaced on, the waiting upgrade
// is no longer complete) and the files are renamed into place one by one, so no file there is
// ever half-written. The staging folder goes either way. False, with the reason in *why.
// A `download` folder at the top of `from` is never taken: that is where the update folder keeps
// its own marker. Symbolic links are refused: an upgrade carries files and folders.
//
// Modes: AsCopied keeps each file's permissions (a replaced file keeps its namesake's); Owned gives
// every file and folder the program's own, for files from a drive anyone may have written: the
// owner's alone, and runnable only where the program starts it (its updaters).
enum class Modes { AsCopied, Owned };
bool Install(const QString& from, QString* why = nullptr, Modes modes = Modes::AsCopied);

// Writes the empty marker, with its folder, under a temporary name renamed into place; an
// existing marker is left as it is. False, with the reason in *why.
bool WriteMarker(QString* why = nullptr);

// The question once an upgrade is staged: true to restart into the updater now. On Cancel the
// user hears that the upgrade waits for the next start.
bool AskRestart();

}  // namespace ModUpdateFolder
