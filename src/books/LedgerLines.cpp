#include "books/LedgerLines.h"

#include <algorithm>
#include <tuple>

#include "data/Database.h"
#include "data/Recordset.h"

namespace Books::Ledger {
namespace {

// The line columns every reader asks for, from column `first` of its row.
constexpr auto kLineColumns =
    "A.DTL_AccountCode, A.DTL_Explanation, A.DTL_DebitAmount, A.DTL_CreditAmount, A.DTL_CurrencyDebit, "
    "A.DTL_CurrencyCredit, A.DTL_QuantityDebit, A.DTL_QuantityCredit";

VoucherLine LineAt(const Recordset& rs, int row, int first) {
  VoucherLine line;
  line.Code = rs.Value(row, first).ToString();
  line.Explanation = rs.Value(row, first + 1).ToString();
  double* fields[] = {&line.Debit,         &line.Credit,        &line.CurrencyDebit,
                      &line.CurrencyCredit, &line.QuantityDebit, &line.QuantityCredit};
  for (int c = 0; c < 6; ++c) *fields[c] = rs.Value(row, first + 2 + c).ToDouble();
  return line;
}

VoucherLine LineAt(const DbRow& row, int first) {
  VoucherLine line;
  line.Code = row.Text(first);
  line.Explanation = row.Text(first + 1);
  double* fields[] = {&line.Debit,         &line.Credit,        &line.CurrencyDebit,
                      &line.CurrencyCredit, &line.QuantityDebit, &line.QuantityCredit};
  for (int c = 0; c < 6; ++c) *fields[c] = row.Double(first + 2 + c);
  return line;
}

// The condition on the account's lines of alias X, bound to one parameter.
QString CodeCondition(const QString& alias, CodeMatch match) {
  return alias + (match == CodeMatch::Exact ? QStringLiteral(".DTL_AccountCode = ?") : QStringLiteral(".DTL_AccountCode GLOB ?"));
}

QString CodeParameter(const QString& code, CodeMatch match) {
  return match == CodeMatch::Exact ? code : UnderPattern(code);
}

}  // namespace

bool Matches(const QString& lineCode, const QString& code, CodeMatch match) {
  return match == CodeMatch::Exact ? lineCode == code : lineCode.startsWith(code);
}

std::optional<std::vector<AccountLine>> ReadAccountLines(const Span& span, const QString& code, CodeMatch match,
                                                         NameCache& names) {
  // The lines are read in place and come in the order of the account's index, by voucher; they
  // are put in date, voucher and line order here, since a sort in the database would copy every
  // column of every line once more.
  std::vector<AccountLine> read;
  std::vector<qint64> detailIds;
  const bool ok = Database::ForEachRow(
      QStringLiteral("SELECT B.VCH_EnterDate, B.VCH_BillType, B.VCH_No, B.VCH_MasterId, A.DTL_DetailId, ") +
          QLatin1String(kLineColumns) +
          QStringLiteral(" FROM TBL_BillDetail A JOIN TBL_BillMaster B ON B.VCH_MasterId = A.DTL_MasterId WHERE ") +
          CodeCondition(QStringLiteral("A"), match) +
          // The unary plus keeps the planner off the date index: one leaf's lines, found by its
          // code, are far fewer than a period's lines of every account.
          QStringLiteral(" AND +B.VCH_EnterDate >= ? AND +B.VCH_EnterDate >= ? AND +B.VCH_EnterDate < ?") +
          span.StatusCondition,
      {CodeParameter(code, match), span.Start, span.From, span.Before}, [&](const DbRow& row) {
        AccountLine line;
        line.MasterId = row.Int64(3);
        // A voucher's lines follow one another: its date and number are made once.
        if (!read.empty() && read.back().MasterId == line.MasterId) {
          line.Date = read.back().Date;
          line.VoucherText = read.back().VoucherText;
        } else {
          line.Date = row.Text(0).left(10);
          line.VoucherText = names.TypeName(row.Value(1)) + QLatin1Char('-') + row.Value(2).ToString();
        }
        line.Line = LineAt(row, 5);
        read.push_back(std::move(line));
        detailIds.push_back(row.Int64(4));
      });
  if (!ok) return std::nullopt;
  std::vector<int> order(read.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Most neighbours share their voucher, and with it their date: the numbers are compared first
  // when they are equal, the texts only otherwise.
  const auto before = [&](int a, int b) {
    const AccountLine& x = read[static_cast<size_t>(a)];
    const AccountLine& y = read[static_cast<size_t>(b)];
    if (x.MasterId == y.MasterId) return detailIds[static_cast<size_t>(a)] < detailIds[static_cast<size_t>(b)];
    const int byDate = x.Date.compare(y.Date);
    return byDate != 0 ? byDate < 0 : x.MasterId < y.MasterId;
  };
  // Vouchers are mostly entered in date order, and a leaf's lines then come in the order shown: one
  // look along them costs less than a sort, whose comparisons grow faster than the lines.
  if (std::is_sorted(order.begin(), order.end(), before)) return read;
  std::sort(order.begin(), order.end(), before);
  std::vector<AccountLine> lines;
  lines.reserve(order.size());
  for (const int i : order) lines.push_back(std::move(read[static_cast<size_t>(i)]));
  return lines;
}

std::optional<std::vector<LedgerVoucher>> ReadAccountVouchers(const Span& span, const QString& code,
                                                              CodeMatch match, NameCache& names) {
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT B.VCH_MasterId, B.VCH_EnterDate, B.VCH_BillType, B.VCH_No, ") +
          QLatin1String(kLineColumns) +
          QStringLiteral(" FROM TBL_BillDetail A JOIN TBL_BillMaster B ON B.VCH_MasterId = A.DTL_MasterId "
                         "WHERE B.VCH_MasterId IN (SELECT X.DTL_MasterId FROM TBL_BillDetail X "
                         "JOIN TBL_BillMaster B ON B.VCH_MasterId = X.DTL_MasterId WHERE ") +
          CodeCondition(QStringLiteral("X"), match) +
          // The unary plus keeps the planner off the date index: one leaf's lines, found by its
          // code, are far fewer than a period's lines of every account.
          QStringLiteral(" AND +B.VCH_EnterDate >= ? AND +B.VCH_EnterDate >= ? AND +B.VCH_EnterDate < ?") +
          // In voucher and line order the rows come as the engine finds them, with no sort of
          // every line read; the vouchers are put in date order below.
          span.StatusCondition + QStringLiteral(") ORDER BY B.VCH_MasterId, A.DTL_DetailId"),
      {CodeParameter(code, match), span.Start, span.From, span.Before});
  if (!rs) return std::nullopt;
  std::vector<LedgerVoucher> vouchers;
  std::vector<QString> stamps;  // each voucher's date as stored, which orders them
  for (int i = 0; i < rs->RecordCount(); ++i) {
    const qint64 id = rs->Value(i, 0).ToInt64();
    if (vouchers.empty() || vouchers.back().Id != id) {
      LedgerVoucher v;
      v.Id = id;
      stamps.push_back(rs->Value(i, 1).ToString());
      v.Date = stamps.back().left(10);
      v.VoucherText = names.TypeName(rs->Value(i, 2)) + QLatin1Char('-') + rs->Value(i, 3).ToString();
      vouchers.push_back(std::move(v));
    }
    vouchers.back().Lines.push_back(LineAt(*rs, i, 4));
  }
  // Mostly entered in date order, the vouchers are sorted only when they are not; the stable sort
  // keeps the vouchers of one date in their order.
  if (std::is_sorted(stamps.begin(), stamps.end())) return vouchers;
  std::vector<size_t> order(vouchers.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&stamps](size_t a, size_t b) { return stamps[a] < stamps[b]; });
  std::vector<LedgerVoucher> sorted;
  sorted.reserve(order.size());
  for (const size_t i : order) sorted.push_back(std::move(vouchers[i]));
  return sorted;
}

QString CounterText(const LedgerVoucher& voucher, bool debitSide, NameCache& names) {
  QString text;
  for (const VoucherLine& line : voucher.Lines) {
    if ((debitSide ? line.Debit : line.Credit) == 0) continue;
    text += line.Code + QStringLiteral("：") + names.FullName(line.Code) + QStringLiteral("；");
  }
  text.chop(text.isEmpty() ? 0 : 1);
  return text;
}

}  // namespace Books::Ledger
