#pragma once

#include <QString>
#include <functional>
#include <vector>

// The ways another copy of the program can take the configuration database from under this one
// while it runs: a set's year file copied over it, or the file removed. Each puts its change in
// place; `why` is what the engine then says of the user list, which the program passes on.
struct GoneConfiguration {
  const char* name;
  std::function<void()> put;
  QString why;
};

// `yearFile`: a set's year file to copy over the configuration database.
std::vector<GoneConfiguration> WaysTheConfigurationGoes(const QString& yearFile);

// What the program says where the user list cannot be read, for `cannot` ("不能登录", ...).
QString UnreadUserListText(const QString& why, const QString& cannot);
