/*
 * Turns the open set's level-length text into numbers and cuts account codes by them. Format
 * checks and level counts both rest on the same segment cut, and the parent is found by dropping
 * the last level's length. The overloads without lengths read the setting again on each call, so a
 * caller handling many codes should read it once and pass it in.
 */
#include "accounts/AccountCode.h"

#include <QStringList>
#include <array>

#include "accountsets/AccountWrap.h"

namespace ModAccount {
namespace {

// The non-empty segments' lengths, cut by the level lengths from the start of the code.
std::vector<int> Segments(const QString& code, const std::vector<int>& lengths) {
  std::vector<int> segments;
  int start = 0;
  for (int length : lengths) {
    // A short last level moves start past the end of the code; the max turns the negative
    // remainder into 0, so later levels add nothing. With 4,2,2, "10010" gives 4 and 1.
    const int size = std::max(0, std::min(length, static_cast<int>(code.size()) - start));
    if (size > 0) {
      segments.push_back(size);
      start += length;
    }
  }
  return segments;
}

}  // namespace

std::vector<int> ParseLevelLengths(const QString& accLen) {
  std::vector<int> lengths;
  if (accLen.trimmed().isEmpty()) return lengths;
  for (const QString& part : accLen.split(QLatin1Char(','))) {
    bool ok = false;
    const int n = part.trimmed().toInt(&ok);
    // One bad part discards the whole list, since a partial one would cut codes at the wrong
    // places; "4,,2" gives an empty list.
    if (!ok || n <= 0) return {};
    lengths.push_back(n);
  }
  return lengths;
}

// A failed read looks the same as an empty setting here: format checks then fail, levels are 0 and
// a code is its own parent.
std::vector<int> LevelLengths() { return ReadLevelLengths().value_or(std::vector<int>{}); }

std::optional<std::vector<int>> ReadLevelLengths() {
  const std::optional<QString> accLen = ModAccountWrap::AccountWrap().ReadAccLen();
  if (!accLen) return std::nullopt;
  return ParseLevelLengths(*accLen);
}

int CodeLengthAtLevel(const std::vector<int>& lengths, int levels) {
  int total = 0;
  for (int i = 0; i < levels && i < static_cast<int>(lengths.size()); ++i) total += lengths[static_cast<size_t>(i)];
  return total;
}

bool IsDigitCode(const QString& code) {
  if (code.isEmpty()) return false;
  for (const QChar c : code) {
    // The plain range comparison turns away full-width digits, which QChar::isDigit would accept.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

bool CheckAccountCodeFormat(const QString& code, const std::vector<int>& lengths) {
  if (lengths.empty()) return false;
  const int total = CodeLengthAtLevel(lengths, static_cast<int>(lengths.size()));
  // Segments ignores characters beyond the last level, so an overlong code must be refused here.
  if (code.size() < lengths.front() || code.size() > total) return false;
  const std::vector<int> segments = Segments(code, lengths);
  for (size_t i = 0; i < segments.size(); ++i) {
    if (segments[i] != lengths[i]) return false;
  }
  return true;
}

bool CheckAccountCodeFormat(const QString& code) { return CheckAccountCodeFormat(code, LevelLengths()); }

int GetAccountLevel(const QString& code, const std::vector<int>& lengths) {
  return static_cast<int>(Segments(code, lengths).size());
}

int GetAccountLevel(const QString& code) { return GetAccountLevel(code, LevelLengths()); }

QString GetParentCode(const QString& code, const std::vector<int>& lengths) {
  if (lengths.empty() || code.size() <= lengths.front()) return code;
  const int level = GetAccountLevel(code, lengths);
  // With 4,2,2, "10010203" is at level 3 and loses 2 digits, giving "100102". The early return
  // above keeps level - 1 from going below 0.
  return code.left(code.size() - lengths[static_cast<size_t>(level - 1)]);
}

QString GetParentCode(const QString& code) { return GetParentCode(code, LevelLengths()); }

std::optional<QString> GetLevelLetter(int level) {
  if (level < 0 || level > 12) return std::nullopt;
  if (level == 0) return QString();
  return QString(QChar(u'a' + (level - 1)));
}

// Level 0 or one outside 0..12 adds no letter; CodeOfKey chops one character regardless, so it
// restores the code only for levels 1 to 12.
QString TreeKey(const QString& code, int level) { return code + GetLevelLetter(level).value_or(QString()); }

const std::vector<QString>& CategoryNames() {
  static const std::vector<QString> names{QStringLiteral("资产"), QStringLiteral("负债"), QStringLiteral("权益"),
                                          QStringLiteral("成本"), QStringLiteral("损益")};
  return names;
}

QString CategoryName(int category) {
  return category >= 1 && category <= 5 ? CategoryNames()[static_cast<size_t>(category - 1)] : QString();
}

}  // namespace ModAccount
