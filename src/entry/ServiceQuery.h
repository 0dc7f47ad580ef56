#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "entry/Service.h"

namespace ModService {

// The definitions whose number and whose content contain the texts (an empty text matches all;
// "%", "_" and "'" are plain characters) and, for a kind 1 to 3, are of that kind (0: any kind), in
// number order. Nothing when the query failed.
std::optional<std::vector<ServiceListRow>> QueryServices(const QString& number, const QString& content, int kind);

}  // namespace ModService
