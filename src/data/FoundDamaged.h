#pragma once

#include <QString>

// The files found damaged while the program runs, known by what the system says of each (the file
// itself, its size and times): a connection that opens one of them again, as it stands when it was
// found, holds it as damaged from the start, whoever opens it and for whatever work. A file changed
// or put in its place since (a restore's) is another file, judged as any other.
namespace FoundDamaged {

void Note(const QString& path);
bool Known(const QString& path);

}  // namespace FoundDamaged
