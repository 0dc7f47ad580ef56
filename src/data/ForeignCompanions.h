#pragma once

#include <QString>

// The write-ahead log and its index that another account left beside a year file this user may
// write (an older release's read-only look, a colleague's copy killed at work): files the user
// cannot write, through which the engine would let him only read his own set, or nothing at all.
namespace ForeignCompanions {

// The first of them there; empty when none lies beside the file, or this user may not write the
// file itself (a reader reads through them as they are).
QString First(const QString& path);

// Removes them where that is provably harmless: no program has them or the file open (the system
// shows no lock on any of them), the log holds nothing, and the folder lets this user remove them.
// The caller holds the set's lock, which keeps every copy of the program from opening it meanwhile.
// The one still in the way afterwards; empty when none is.
QString ClearIfIdle(const QString& path);

// What the user is told of `companion`, left beside the year file of the set: which file, whose, and
// what can be done.
QString Text(const QString& setName, const QString& companion);

}  // namespace ForeignCompanions
