#pragma once

#include <QByteArray>
#include <QString>

// The kinds' index of a year file said to be over another column: its entries are no longer what
// the rows give. The file opens, reads and passes the engine's quick check, and fails its full
// check, as a year file with a damaged page does.
void DamageKindIndex(const QString& path);

// The ways a year file is found damaged past opening: cut short, its header overwritten, emptied.
enum class FileDamage { CutInHalf, HeaderOverwritten, Emptied };
void DamageFile(const QString& path, FileDamage damage);

// Four kilobytes of zeros over the page at the root of a table or an index (`object`) of the year
// file the shared connection has open, as a disk may leave it. The log is folded into the file
// first, so that no later copy of the page in the log stands in for it, and the shared connection
// lets go of the pages it holds; the next read opens the file again.
void ZeroRootPage(const QString& object);

// The file's bytes, hashed: "" where it cannot be read. For telling whether a file was touched.
QByteArray FileDigest(const QString& path);
