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

// The file's bytes, hashed: "" where it cannot be read. For telling whether a file was touched.
QByteArray FileDigest(const QString& path);
