/*
 * Turns a case's description into a name of ASCII letters, digits and underscores, in one pass
 * over its bytes.
 */
#include "support/CaseNames.h"

namespace CaseNames {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string Readable(std::string_view text, std::size_t index) {
  std::string name;
  bool parted = false;
  for (const char c : text) {
    if (!IsDigit(c) && !IsLetter(c)) {
      // Separators before the first kept character part nothing, which also keeps name.back()
      // below from meeting an empty name.
      parted = !name.empty();
      continue;
    }
    if (parted && IsDigit(c) && IsDigit(name.back())) name += '_';
    name += parted || name.empty() ? static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) : c;
    parted = false;
  }
  return name.empty() ? "Case" + std::to_string(index) : name;
}

}  // namespace CaseNames
