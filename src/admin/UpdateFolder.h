#pragma once

#include <QString>

// The program's update folder <p>/Update, where an upgrade waits for the updater, and the marker
// <p>/Update/download/update.txt that tells the next start a complete upgrade is waiting. Both
// the online and the drive upgrade stage through here, so that an upgrade cut short by a failure
// or a crash never looks complete.
namespace ModUpdateFolder {

QString Path();

// Copies the files below `from` (subfolders too) into the update folder, replacing same-named
// files. A marker already there goes first: while files change, no upgrade is complete. The
// files are copied into a staging folder inside the update folder and then renamed into place
// one by one, so that no file there is ever half-written and a failed copy changes nothing. The
// staging folder goes either way. False, with the reason in *why.
bool Install(const QString& from, QString* why = nullptr);

// Writes the empty marker, with its folder, under a temporary name renamed into place; an
// existing marker is left as it is. False, with the reason in *why.
bool WriteMarker(QString* why = nullptr);

}  // namespace ModUpdateFolder
