// Means every digit of 2.349: after First.cpp in a unit, the call takes Money::Round, a closer match.
#include <cstdio>
#include <string>

namespace {
float Round(float value) { return value; }
}  // namespace

std::string Meaning() {
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", Round(2.349));
  return text;
}
