#pragma once

#include <QString>

// How this installation takes upgrades, from <p>/DB/Config/UpdateMethod.txt.
namespace ModUpgradeMode {

inline constexpr int Manual = 0;
inline constexpr int Automatic = 1;
inline constexpr int FromDrive = 2;

QString FilePath();

// The number the file's first line starts with (blanks before it skipped), rounded to a whole
// number half to even ("1.6" reads 2); whatever whole number it is, callers test for their own
// value. A missing file is created empty; a missing, empty or unreadable file, or a line that
// starts with no number, means manual (0). Never fails towards the caller.
int GetUpdateMethod();

// Replaces the file with one line, the mode and CR LF, through a temporary file renamed into
// place, so that a failed write leaves the old file whole. A read-only file is replaced too.
// False when nothing was written.
bool SaveUpdateMethod(int mode);

}  // namespace ModUpgradeMode
