#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "support/BooksFixture.h"

// The books' small year, damaged afresh for each case while the program has it open: a page of a
// table or an index zeroed under the shared connection, which reads the file again next time.
class DamagedYearFixture : public BooksFixture {
 protected:
  QString YearFile() const;

  // The damage and its remedy as the 主管 logged on here reads it.
  QString WalkDamageText() const;

  // The page at the root of `object` zeroed in the file as it stood before the first damage.
  void Damage(const QString& object);

  // Told once: one message, which ends in the damage and its remedy (an operation may put its own
  // line first), and never the program's own fault.
  void ExpectToldOnce() const;

 private:
  QByteArray pristine_;
};

// One road through the year: what it showed as its result ("" for none).
struct WalkRoad {
  const char* object;  // the table or index whose page is zeroed
  const char* name;
  std::function<QString()> shown;
};
