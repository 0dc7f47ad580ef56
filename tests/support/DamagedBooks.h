#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "support/BooksFixture.h"
#include "support/DamagedFiles.h"
#include "support/PristineYear.h"

// The books' small year, damaged while the program has it open: each case zeroes the root page of
// a table or an index of the year as it stood before any damage, and expects the damage told once.
class DamagedBooks : public BooksFixture {
 protected:
  QString YearFile() const { return PathOf(QStringLiteral("DB/账簿/账簿_2009.qzr")); }

  // The damage and its remedy as the 主管 logged on here reads it.
  QString WalkDamageText() const;

  // The year as it stood before the first case, then the page of `object` zeroed under it.
  void Damage(const QString& object);
  // The year as it stood before the first case, undamaged.
  void Restore();

  // Told once: one message, which ends in the damage and its remedy (an operation may put its own
  // line first), and never the program's own fault; after the `asked` questions the operation
  // puts before it reads.
  void ExpectToldOnce(qsizetype asked = 0) const;

 private:
  PristineYear pristine_;
};

// One road through the year: what it showed as its result ("" for none).
struct WalkRoad {
  const char* object;  // the table or index whose page is zeroed
  const char* name;
  std::function<QString()> shown;
};
