#pragma once

#include <QString>
#include <QStringList>

#include "data/Database.h"
#include "support/AppTestFolder.h"

// A small year of 2009 with a chart of its own: a bank parent with a base and a dollar child, a
// stock account kept in quantities, receivables kept by party, payables on the credit side and a
// revenue account; parties K1, K2 and K3; opening rows at the start month - 1.
class PeriodFixture : public AppTestFolder {
 protected:
  void OpenYear(const QString& startDate = QStringLiteral("2009-01-01"), int closedThrough = 0);

  // A voucher of `date` at `status` with lines "code:debit:credit[:cd:cc:qd:qc[:party]]".
  void Voucher(int id, const QString& date, int status, const QStringList& lines);

  // "QCd/QCc BQd/BQc QMd/QMc" of an account's amount (or currency, quantity) at a period.
  static QString Amounts(const QString& table, const QString& code, int range, const QString& measure = QString());
  static QString Item(const QString& code, const QString& party, int range);
  static int Count(const QString& sql, const DbParams& params = {});
  static bool Closed(int range);
};
