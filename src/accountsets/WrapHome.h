#pragma once

#include <QString>
#include <QStringList>

// What the set's home page shows and the two operations it offers besides.
namespace ModWrapHome {

// Shown for a fact that has not been filled in.
inline const QString kNotFilled = QStringLiteral("未填写");

// The sixteen facts of the entrusting unit in the order the page lists them (name, legal person,
// registered capital, registered address, set-up date, organisation code, tax number, enterprise
// type, bank, bank address, fax, post code, the set's start date, base currency, ticket person,
// ticket address). *values is empty when TBL_ConCorInfo has no row. False, *values empty, after
// "程序发生内部错误！" (or the year's damage), when the row or the set's start date could not be read.
bool ReadCorInfo(QStringList* values);

// The text, or its first length - 4 characters followed by "......" when it is longer than length
// characters. A length below 4 gives the text unchanged.
QString GetCaption(const QString& text, int length);

// How startWrap takes the set's history.
struct StartWrapOptions {
  // The history before the start was entered as ordinary vouchers (the set's opening method 2):
  // besides, when the set has no year-opening rows (period 0) yet, they are made from the vouchers
  // dated before 1 January of the start year, and every voucher dated before the start is posted.
  bool fromOpeningVouchers = false;
};

// Ends the set's initialisation from the vouchers dated before its start date: their sums per
// account (and the accounts below it) become the opening balances of the period before the start
// month, replacing the rows that period had; the set is marked started, the periods before the
// start month are closed, and "已结束初始化。" is shown. All of it is one transaction: when any
// step fails nothing is written and the set stays under preparation.
bool startWrap(const StartWrapOptions& options = {});

}  // namespace ModWrapHome
