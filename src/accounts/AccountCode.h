#pragma once

#include <QString>
#include <optional>
#include <vector>

// How account codes are cut into levels. The open set fixes the digits of each level
// (TBL_AccountWrapInfo.AWI_AccLen, e.g. "4,2,2,2"); the first digit of a code is its category.
namespace ModAccount {

// "4,2,2,2" as numbers; empty when the text is empty or any part is not a positive number.
std::vector<int> ParseLevelLengths(const QString& accLen);
// The open set's level lengths, read afresh on every call; empty when they cannot be read (the
// failure has been shown).
std::vector<int> LevelLengths();
// The same for a code that is built, checked or written with them: nothing when they cannot be
// read, and the failure has been shown.
std::optional<std::vector<int>> ReadLevelLengths();
// Sum of the first `levels` lengths (all of them when levels is larger).
int CodeLengthAtLevel(const std::vector<int>& lengths, int levels);

// Whether the code is made of whole levels (lengths only: digits and category are the editor's).
bool CheckAccountCodeFormat(const QString& code, const std::vector<int>& lengths);
// Whether the code is one or more of the digits 0-9 and nothing else.
bool IsDigitCode(const QString& code);
bool CheckAccountCodeFormat(const QString& code);
// How many levels the code reaches: a shorter last level counts, characters beyond the last
// level do not; 0 for the empty code.
int GetAccountLevel(const QString& code, const std::vector<int>& lengths);
int GetAccountLevel(const QString& code);
// The code less its own level's digits; a code no longer than the first level is its own parent.
QString GetParentCode(const QString& code, const std::vector<int>& lengths);
QString GetParentCode(const QString& code);
// The letter that follows a code in tree keys: "" for 0, "a" for level 1 ... "l" for 12; nothing
// outside 0..12.
std::optional<QString> GetLevelLetter(int level);
// The tree key of a code at a level, and the code back from a key.
QString TreeKey(const QString& code, int level);
inline QString CodeOfKey(const QString& key) { return key.chopped(key.isEmpty() ? 0 : 1); }

// The category words in category order (1 资产 .. 5 损益).
const std::vector<QString>& CategoryNames();
// The word of a category 1..5; "" otherwise.
QString CategoryName(int category);

}  // namespace ModAccount
