#include "transfers/AccountFigures.h"

#include <QDate>

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/ModLog.h"
#include "data/Recordset.h"
#include "opening/OpeningPeriod.h"
#include "periodend/PeriodRows.h"

namespace ModAmount {
namespace {

// Past every code that begins with `code` and below every other code above it, so that a prefix
// is a range on the indexed code column.
QString PastPrefix(const QString& code) { return code + QString::fromUcs4(U"\U0010FFFF", 1); }

QString Label(const std::pair<QString, QString>& codes) {
  return codes.first == codes.second ? codes.first : codes.first + QLatin1Char(':') + codes.second;
}

// The six columns of a one-row read: amount, currency, quantity, each debit then credit.
Measures MeasuresOf(const Recordset& rs) {
  const auto v = [&rs](int column) { return rs.Value(0, column).ToDouble(); };
  return {{v(0), v(1)}, {v(2), v(3)}, {v(4), v(5)}};
}

// The user learns which account's figure could not be read; the log says why.
QString ReadFailed(const QString& what, const QString& label) {
  ModLog::WriteErrorLog(QStringLiteral("ModAmount\t") + label + QLatin1Char(' ') + what + QLatin1Char('\t') +
                        Database::LastError());
  return QStringLiteral("读取科目") + label + QStringLiteral("的") + what + QStringLiteral("失败");
}

}  // namespace

ModFormula::Figure AccountFigures::operator()(const ModFormula::Token& token) {
  const std::optional<FigureKey> key = KeyOf(token.Key);
  if (!key) return {0, QStringLiteral("取数项目") + token.Key + QStringLiteral("不存在")};
  return Get(token.From, token.To.isEmpty() ? token.From : token.To, *key);
}

ModFormula::Figure AccountFigures::Get(const QString& from, const QString& to, FigureKey key) {
  if (period_ < 1 || period_ > 13)
    return {0, QStringLiteral("会计期间") + QString::number(period_) + QStringLiteral("不存在")};
  if (const QString error = ReadFacts(); !error.isEmpty()) return {0, error};
  const Codes codes{from, to};
  Entry& entry = entries_[codes];
  if (!entry.Account)
    if (const QString error = ReadAccount(from, entry); !error.isEmpty()) return {0, error};
  const Needs needs = NeedsOf(key);
  if (needs.Opening && !entry.Opening)
    if (const QString error = ReadOpening(codes, entry); !error.isEmpty()) return {0, error};
  if (needs.Period && !entry.Period)
    if (const QString error = ReadMovement(codes, false, entry.Period); !error.isEmpty()) return {0, error};
  if (needs.Year && !entry.Year)
    if (const QString error = ReadMovement(codes, true, entry.Year); !error.isEmpty()) return {0, error};
  return {FigureOf(key, *entry.Account, entry.Opening.value_or(Measures{}), entry.Period.value_or(Measures{}),
                   entry.Year.value_or(Measures{})),
          {}};
}

QString AccountFigures::ReadFacts() {
  if (facts_) return {};
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  SetFacts facts;
  facts.Year = wrap.GetYear().toInt();
  if (facts.Year <= 0) return QStringLiteral("读取会计年度失败");
  // Unread, the start date and the base currency would give figures the books do not hold.
  const std::optional<QString> start = wrap.ReadStartDate();
  if (!start) return QStringLiteral("读取账套启用日期失败");
  facts.StartDate = *start;
  // The month after the opening period: January where the books carried over from an earlier year.
  facts.StartMonth = Opening::OpeningPeriodOf(facts.StartDate, facts.Year).value_or(0) + 1;
  const std::optional<QString> base = wrap.ReadBWBCode();
  if (!base) return QStringLiteral("读取本位币失败");
  facts.BaseCurrency = *base;
  facts_ = facts;
  return {};
}

QString AccountFigures::ReadAccount(const QString& from, Entry& entry) const {
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT ACC_JD, coalesce(ACC_BZ, '') FROM TBL_Account WHERE ACC_Code = ?"), {from});
  if (!rs) return ReadFailed(QStringLiteral("属性"), from);
  if (rs->RecordCount() == 0) return QStringLiteral("科目") + from + QStringLiteral("不存在");
  const QString currency = rs->Value(0, 1).ToString();
  // An account without a currency code is kept in the base currency, as new accounts are.
  entry.Account = AccountTraits{rs->Value(0, 0).ToInt() == 1,
                                currency.isEmpty() || currency.compare(facts_->BaseCurrency, Qt::CaseInsensitive) == 0};
  return {};
}

QString AccountFigures::ReadOpening(const Codes& codes, Entry& entry) const {
  const std::optional<Measures> opening = ReadRows(codes, period_ - 1, QStringLiteral("QM"));
  if (!opening) return ReadFailed(QStringLiteral("期初余额"), Label(codes));
  entry.Opening = opening;
  return {};
}

std::optional<Measures> AccountFigures::ReadRows(const Codes& codes, int range, const QString& columns) const {
  QString sql = QStringLiteral(
      "SELECT RST_AccId, RST_DebitAmount%1, RST_CreditAmount%1, RST_CurrencyDebit%1, RST_CurrencyCredit%1, "
      "RST_QuantityDebit%1, RST_QuantityCredit%1 FROM TBL_Rest "
      "WHERE RST_AccId >= ? AND RST_AccId < ? AND RST_Range = ? ORDER BY RST_AccId");
  const auto rs = Database::GetRecordset(sql.arg(columns), {codes.first, PastPrefix(codes.second), range});
  if (!rs) return std::nullopt;
  // A parent's row already holds its sub-accounts, which follow it in code order: only the rows
  // no earlier row of the range stands above are added. Without a parent's row its children's
  // rows count instead.
  Measures sum;
  QString top;
  for (int row = 0; row < rs->RecordCount(); ++row) {
    const QString code = rs->Value(row, 0).ToString();
    if (!top.isEmpty() && code.startsWith(top)) continue;
    top = code;
    const auto add = [&rs, row](DebitCredit& into, int column) {
      into.Debit += rs->Value(row, column).ToDouble();
      into.Credit += rs->Value(row, column + 1).ToDouble();
    };
    add(sum.Amount, 1);
    add(sum.Currency, 3);
    add(sum.Quantity, 5);
  }
  return sum;
}

QString AccountFigures::ReadMovement(const Codes& codes, bool wholeYear, std::optional<Measures>& into) const {
  // No voucher is dated in the thirteenth month: once the year is closed its period moves nothing.
  if (!wholeYear && period_ > 12) {
    into = Measures{};
    return {};
  }
  const int year = facts_->Year;
  const QString from = PeriodRows::MonthOf(wholeYear ? 1 : period_, year, facts_->StartDate).From;
  const QString to = period_ <= 12 ? PeriodRows::MonthOf(period_, year).To
                                   : QDate(year + 1, 1, 1).toString(QStringLiteral("yyyy-MM-dd"));
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT total(A.DTL_DebitAmount), total(A.DTL_CreditAmount), total(A.DTL_CurrencyDebit), "
                     "total(A.DTL_CurrencyCredit), total(A.DTL_QuantityDebit), total(A.DTL_QuantityCredit) "
                     "FROM TBL_BillDetail A JOIN TBL_BillMaster B ON B.VCH_MasterId = A.DTL_MasterId "
                     "WHERE A.DTL_AccountCode >= ? AND A.DTL_AccountCode < ? "
                     "AND B.VCH_EnterDate >= ? AND B.VCH_EnterDate < ?"),
      {codes.first, PastPrefix(codes.second), from, to});
  if (!rs || rs->RecordCount() != 1)
    return ReadFailed(wholeYear ? QStringLiteral("累计发生额") : QStringLiteral("本期发生额"), Label(codes));
  Measures movement = MeasuresOf(*rs);
  if (wholeYear) {
    // A set started after January keeps the year's movements before its start in the opening
    // position (the start month - 1); the year counts them as the statements do.
    const std::optional<Measures> before = ReadRows(codes, facts_->StartMonth - 1, QStringLiteral("BQ"));
    if (!before) return ReadFailed(QStringLiteral("累计发生额"), Label(codes));
    for (auto [to, from] : {std::pair{&movement.Amount, &before->Amount}, std::pair{&movement.Currency, &before->Currency},
                            std::pair{&movement.Quantity, &before->Quantity}}) {
      to->Debit += from->Debit;
      to->Credit += from->Credit;
    }
  }
  into = movement;
  return {};
}

}  // namespace ModAmount
