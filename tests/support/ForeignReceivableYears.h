#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

class ScriptedPrompter;

// A set 外币 whose books start on 2025-11-01 with 1131 应收账款 kept in US dollars by parties
// (C01 甲公司, C02 乙公司, C03 丙公司) and revalued at month end, worked through its months as a
// user does: vouchers, the month's exchange adjustment, posting and the close, then the new year
// and its months. Keeps each party's dollars as the vouchers moved them.
class ForeignReceivableYears {
 public:
  static inline const QString kSet = QStringLiteral("外币");

  // A party's opening in the first year: dollars and base amount.
  struct PartyOpening {
    const char* party;
    double currency;
    double base;
  };

  // Whether the parties' opening dollars are kept beside their base openings, as the per-item
  // window of the dollar sheet stores them, or not, as in a file of an older program that had no
  // place for them.
  enum class OpeningDollars { Kept, NotKept };

  // Makes the first year's file (a copy of the template) and opens it as the current set, the
  // parties' openings stored as the opening sheet stores them, the account's and a balancing one.
  void MakeFirstYear(const QString& templateCopy, const std::vector<PartyOpening>& openings,
                     OpeningDollars dollars = OpeningDollars::Kept);

  // A posted voucher moving `usd` dollars (booked at `base`) into the party's receivable from cash,
  // or out of it when negative.
  void Move(const QDate& date, const char* party, double usd, double base);

  // A posted voucher buying `quantity` units of 1243 库存商品 for `base` from cash, or selling them
  // back when negative.
  void Stock(const QDate& date, double quantity, double base);

  // The month's adjustment at `rate` ("1131" gains and losses on 550302), every voucher posted and
  // the month closed; what the run said.
  QStringList Revalue(ScriptedPrompter& prompter, int range, double rate);

  // November and December of 2025, each revalued (at 7.20 and 7.15) and closed.
  QStringList November(ScriptedPrompter& prompter);
  QStringList December(ScriptedPrompter& prompter);
  // Another year of the set opened again: the next voucher follows its last stored one.
  void NumberOnFromStored();
  // The new year made and opened as the current set.
  void MakeSecondYear();
  // January 2026, revalued at 7.30 and closed.
  QStringList January(ScriptedPrompter& prompter);

  // "party base" for every party's row of the account (1131 unless named) after the close of
  // `range`, by party id.
  static QStringList PartyBalances(int range, const QString& account = QStringLiteral("1131"));
  // The same figures as the parties' dollars at `rate` give them.
  QStringList PartiesAtRate(int range, double rate, const QString& account = QStringLiteral("1131")) const;
  // The account's base balance after the close of `range`.
  static double AccountBalance(int range, const QString& account = QStringLiteral("1131"));

  QMap<QString, double> foreign;  // each party's dollars, as the vouchers moved them
  QString receivable = QStringLiteral("1131");  // the leaf Move posts to

 private:
  qint32 lastId_ = 0;
};
