#pragma once

#include <QString>

// How this installation takes upgrades, from <p>/DB/Config/UpdateMethod.txt.
namespace ModUpgradeMode {

inline constexpr int Manual = 0;
inline constexpr int Automatic = 1;
inline constexpr int FromDrive = 2;

QString FilePath();

// The number at the start of the file's first line. A missing file is created empty; a missing,
// empty or unreadable file means manual (0). Never fails towards the caller.
int GetUpdateMethod();

}  // namespace ModUpgradeMode
