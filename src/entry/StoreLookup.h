#pragma once

#include <optional>

// The answer of a store lookup that must tell "not stored" from "could not be read": the windows
// report a failed read as an internal error but treat a missing record as an ordinary case.
template <typename T>
struct StoreLookup {
  bool failed = false;    // the query did not run, or a stored value could not be read
  std::optional<T> found; // empty when nothing is stored under the key
};
