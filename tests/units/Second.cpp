// Compiled by no target: the units check reads it beside First.cpp.
namespace {
long long Rounded(long long cents) { return cents; }
}  // namespace

namespace Books {
namespace {
int Column(const char* name) { return name ? 1 : 0; }
}  // namespace
static int Row(int index) { return index; }
}  // namespace Books
