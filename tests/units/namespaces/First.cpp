// Keeps a helper of its own inside Ledger.
#include <string>

namespace Ledger {
namespace {
const char* Side(int jd) { return jd == 1 ? "借" : "贷"; }
}  // namespace

std::string FirstSide(int jd) { return Side(jd); }
}  // namespace Ledger
