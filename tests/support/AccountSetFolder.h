#pragma once

#include <QString>

#include "support/TempProgramFolder.h"

// A fresh program folder with the template's companion files written, a logged-on user of the
// given role, and no open set; whatever set a test opens is closed again afterwards.
class AccountSetFolder : public TempProgramFolder {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes a set-year file from the template and opens it as the current set.
  void OpenNewSet(const QString& name, int year);
  // Writes the service base address into config.txt ("" removes the file).
  void ConfigureService(const QString& base) const;
  // Rows of a query on any database file.
  static QStringList Column(const QString& dbPath, const QString& sql);
  static QString Scalar(const QString& dbPath, const QString& sql);
};
