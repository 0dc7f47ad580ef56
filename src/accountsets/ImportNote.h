#pragma once

#include <QString>
#include <QStringList>

// The note an import of a set leaves in the set's folder while it puts its copies in place: the
// names of the year files it brought in beside their places, and of the set's record of former
// names where it made a new one beside it, one a line. Hidden, so no copy of the folder carries
// it. While it stands, the files it names wait for their copies, and the copies are the set's
// imported years and names, never leftovers.
namespace ModImportNote {

QString Path(const QString& setFolder);
// Whether the note is a file that can be read.
bool Readable(const QString& setFolder);
// The files the note names, as paths in the set's folder; the reason in *why where it cannot be
// read.
QStringList PlacesNoted(const QString& setFolder, QString* why = nullptr);
// The places whose copies still wait beside them; none where there is no note. A note that cannot be read cannot say which
// copies are the import's: every copy in the folder of a year file or of the record is taken for one.
QStringList PlacesWaiting(const QString& setFolder);
// The copy that waits beside `place`.
QString CopyOf(const QString& place);

}  // namespace ModImportNote
