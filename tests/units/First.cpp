// Compiled by no target: the units check reads it beside Second.cpp.
namespace {
double Rounded(double value) { return value; }
}  // namespace

namespace Books {
static int Column(int index) { return index; }
static int Row(int index) { return index; }
}  // namespace Books

using namespace Books;
