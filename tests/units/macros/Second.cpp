// Unit prices keep four places unless the build sets PLACES: after First.cpp in a unit, it has.
#include <string>

#ifndef PLACES
#define PLACES 4
#endif

std::string Meaning() { return std::to_string(PLACES); }

#undef PLACES
