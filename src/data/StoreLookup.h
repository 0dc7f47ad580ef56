#pragma once

#include <optional>

// The answer of a store lookup that must tell "not stored" from "could not be read": a missing
// record is an ordinary case, a failed read is said as one (ModCommon::ReadFailureText) and never
// taken for "not stored".
template <typename T>
struct StoreLookup {
  bool failed = false;    // the query did not run, or a stored value could not be read
  std::optional<T> found; // empty when nothing is stored under the key
};
