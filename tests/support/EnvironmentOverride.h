#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Sets an environment variable while it lives and then puts back what was there, unset included.
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const QString& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value.toLocal8Bit());
  }
  ~EnvironmentOverride() {
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};
