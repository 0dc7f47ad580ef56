// Keeps a helper of the same signature at the top level and calls it from inside Ledger: after
// First.cpp in a unit, the call finds Ledger's first.
#include <string>

namespace {
const char* Side(int jd) { return jd == 1 ? "debit" : "credit"; }
}  // namespace

namespace Ledger {
std::string SecondSide(int jd) { return Side(jd); }
}  // namespace Ledger

std::string Meaning() { return Ledger::SecondSide(1); }
