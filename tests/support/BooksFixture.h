#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "data/Database.h"
#include "support/AppTestFolder.h"

// A small year of 2009 starting in January, levels 4,2,2, with opening rows at period 0 and
// vouchers in January to April; `CloseThrough(n)` closes periods 1..n with the month close.
//
//   1001 现金 借        1131 应收账款 借        3101 实收资本 贷
//   1002 银行存款 借     2121 应付账款 贷        5101 主营业务收入 贷
//     100201 工行 借       212101 甲 贷          5501 管理费用 借
//     100202 美元户 借 USD   212102 乙 贷
class BooksFixture : public AppTestFolder {
 protected:
  void SetUp() override;

  // A voucher of `date` at `status` with lines "code:debit:credit", optionally followed by
  // ":foreign debit:foreign credit" and ":quantity debit:quantity credit".
  static void Voucher(int id, const QString& date, int status, const QStringList& lines);
  static void CloseThrough(int range);

  // An independent sum of the lines of accounts whose code begins with `prefix`, dated from..to
  // (inclusive): debit and credit.
  static std::pair<double, double> LineSums(const QString& prefix, const QDate& from, const QDate& to);
  // The opening position's closing of an account, debit minus credit.
  static double OpeningNet(const QString& code);
  static int NormalSide(const QString& code);
  static QStringList Codes(int maxLevel);
};
