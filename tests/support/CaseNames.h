#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Names for the cases of value-parameterised suites, so that the test list and ctest show
// "Editor/BadSchemes.AreRefusedWithTheirMessageAndFocus/AQuoteInTheName" rather than a case's
// raw bytes.
namespace CaseNames {

// The ASCII letters and digits of a description, each word capitalised and run together ("a quote
// in the name" gives "AQuoteInTheName"); anything else parts words, and between two numbers
// leaves "_" ("1,234.50" gives "1_234_50"). "Case" and the index when nothing is left.
std::string Readable(std::string_view text, std::size_t index);

}  // namespace CaseNames
