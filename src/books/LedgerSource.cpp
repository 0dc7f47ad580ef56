/*
 * Reads and works out the figures around a ledger's lines. MakeSpan fixes the date bounds that
 * NextVoucherDate and PositionOf work within. ReadRest splits the account's balance rows at the
 * first shown month, and ClosedMonth and YearToDate then answer from that result without reading
 * again. The rest turns codes, types and balances into the texts and patterns a ledger needs.
 */
#include "books/LedgerSource.h"

#include "accounts/AccountLookups.h"
#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "vouchers/ModBillType.h"

namespace Books::Ledger {

void RestFigures::AddMovement(const RestFigures& o) {
  // Only movements add up over periods; the closing figures (QM) are left as they are.
  DebitBQ += o.DebitBQ;
  CreditBQ += o.CreditBQ;
  CurrencyDebitBQ += o.CurrencyDebitBQ;
  CurrencyCreditBQ += o.CurrencyCreditBQ;
  QuantityDebitBQ += o.QuantityDebitBQ;
  QuantityCreditBQ += o.QuantityCreditBQ;
}

Span MakeSpan(const LedgerRequest& request) {
  Span span;
  span.Start = ModAccountWrap::AccountWrap().GetStartDate();
  span.Year = span.Start.left(4).toInt();
  span.From = QDate(span.Year, std::clamp(request.startMonth, 1, 12), 1).toString(Qt::ISODate);
  // The upper bound is exclusive, so month 12 of 2024 gives 2025-01-01 and no month length is
  // needed.
  span.Before = QDate(span.Year, std::clamp(request.EndMonth, 1, 12), 1).addMonths(1).toString(Qt::ISODate);
  // The text starts with AND and uses the alias B, so it fits only after an existing condition in
  // a statement that names its voucher table B.
  if (request.BillStatus != 3) span.StatusCondition = QStringLiteral(" AND B.VCH_Status = ") + QString::number(request.BillStatus);
  return span;
}

std::optional<AccountRest> ReadRest(const QString& code, int startMonth) {
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT RST_Range, RST_DebitAmountQM, RST_CreditAmountQM, RST_CurrencyDebitQM, RST_CurrencyCreditQM, "
                     "RST_QuantityDebitQM, RST_QuantityCreditQM, RST_DebitAmountBQ, RST_CreditAmountBQ, "
                     "RST_CurrencyDebitBQ, RST_CurrencyCreditBQ, RST_QuantityDebitBQ, RST_QuantityCreditBQ "
                     "FROM TBL_Rest WHERE RST_AccId = ? ORDER BY RST_Range"),
      {code});
  if (!rs) return std::nullopt;
  AccountRest rest;
  for (int i = 0; i < rs->RecordCount(); ++i) {
    const int range = rs->Value(i, 0).ToInt();
    RestFigures f;
    // The order has to match the SELECT list after RST_Range, since the loop pairs them by
    // position alone.
    double* fields[] = {&f.DebitQM, &f.CreditQM, &f.CurrencyDebitQM, &f.CurrencyCreditQM, &f.QuantityDebitQM,
                        &f.QuantityCreditQM, &f.DebitBQ, &f.CreditBQ, &f.CurrencyDebitBQ, &f.CurrencyCreditBQ,
                        &f.QuantityDebitBQ, &f.QuantityCreditBQ};
    for (int c = 0; c < 12; ++c) *fields[c] = rs->Value(i, c + 1).ToDouble();
    // With startMonth 3, row 2 is the opening, rows up to 2 add to the year's seed, and rows from
    // 3 on are kept by month. The opening row goes into both.
    if (range == startMonth - 1) rest.Opening = f;
    if (range < startMonth) {
      rest.YearSeed.AddMovement(f);
    } else {
      rest.Closed.emplace(range, f);
    }
  }
  return rest;
}

const RestFigures* ClosedMonth(const AccountRest& rest, int month) {
  // A month gets its totals when it moved on either side, also when the sides cancel (a red
  // reversal); its movement counts for the year either way.
  const auto it = rest.Closed.find(month);
  if (it == rest.Closed.end() || (Amount::IsZero(it->second.DebitBQ) && Amount::IsZero(it->second.CreditBQ))) {
    return nullptr;
  }
  // The pointer refers into rest and is valid only as long as that object and its entry exist.
  return &it->second;
}

RestFigures YearToDate(const AccountRest& rest, int month) {
  RestFigures ytd = rest.YearSeed;
  // The map is ordered by month, so the loop can stop at the first later one; months without a row
  // add nothing.
  for (auto m = rest.Closed.begin(); m != rest.Closed.end() && m->first <= month; ++m) ytd.AddMovement(m->second);
  return ytd;
}

std::optional<QString> NextVoucherDate(const Span& span, const QDate& selected) {
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT VCH_EnterDate FROM TBL_BillMaster WHERE VCH_EnterDate > ? AND VCH_EnterDate >= ? "
                     "AND VCH_EnterDate < ? ORDER BY VCH_EnterDate LIMIT 1"),
      {selected.toString(Qt::ISODate), span.From, span.Before});
  if (!rs) return std::nullopt;
  // Ten characters keep the date and drop a time part; an empty text means no later voucher,
  // nullopt a failed read.
  return rs->RecordCount() ? rs->Value(0, 0).ToString().left(10) : QString();
}

int PositionOf(const Span& span, const QDate& selected, const std::vector<QString>& dates) {
  // A failed read counts as no next date, and the position then rests on the rows' own dates.
  const QString next = NextVoucherDate(span, selected).value_or(QString());
  return LedgerPosition(dates, selected.toString(Qt::ISODate), next);
}

QString NameCache::TypeName(const DbValue& type) {
  const QString key = type.ToString();
  auto it = types_.find(key);
  // An empty name is stored too, so it is not looked up again.
  if (it == types_.end()) it = types_.insert(key, ModBillType::GetBillTypeName(key));
  return *it;
}

QString NameCache::FullName(const QString& code) {
  auto it = names_.find(code);
  if (it == names_.end()) it = names_.insert(code, ModAccount::GetAccountFullName(code));
  return *it;
}

ShownBalance Shown(double net) {
  // Sums of doubles rarely cancel exactly, so a remainder within 1e-7 counts as level. A net of
  // -250 shows as 贷 250, without the sign.
  if (net > 1e-7) return {QStringLiteral("借"), net};
  if (net < -1e-7) return {QStringLiteral("贷"), -net};
  return {QStringLiteral("平"), std::nullopt};
}

QString UnderPattern(const QString& code) {
  QString escaped;
  for (const QChar c : code) {
    // In brackets a GLOB special character stands for itself: 10*1 becomes 10[*]1*, where only the
    // last star is a wildcard.
    if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
      escaped += QLatin1Char('[') + c + QLatin1Char(']');
    else
      escaped += c;
  }
  return escaped + QLatin1Char('*');
}

}  // namespace Books::Ledger
