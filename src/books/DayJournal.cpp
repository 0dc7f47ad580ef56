#include "books/DayJournal.h"

#include "books/DetailBuild.h"
#include "data/Database.h"
#include "data/Recordset.h"

namespace Books {

namespace {

struct VoucherLine {
  QString Code;
  QString Explanation;
  double Debit = 0;
  double Credit = 0;
};

struct Voucher {
  qint64 Id = 0;
  QString Date;
  QString Text;  // type name, "-", number
  std::vector<VoucherLine> Lines;
};

// "code：full name；" for every line of one side, without the final "；".
QString CounterText(const Voucher& voucher, bool debitSide, Ledger::NameCache& names) {
  QString text;
  for (const VoucherLine& line : voucher.Lines) {
    if ((debitSide ? line.Debit : line.Credit) == 0) continue;
    text += line.Code + QStringLiteral("：") + names.FullName(line.Code) + QStringLiteral("；");
  }
  text.chop(text.isEmpty() ? 0 : 1);
  return text;
}

std::optional<double> NonZero(double v) { return v != 0 ? std::optional<double>(v) : std::nullopt; }

}  // namespace

std::optional<DetailLedger> BuildDayJournal(const LedgerRequest& request) {
  const Ledger::Span span = Ledger::MakeSpan(request);
  const auto rest = Ledger::ReadRest(request.Code, request.startMonth);
  if (!rest) return std::nullopt;
  // Every line of the vouchers that touch the account, in one statement.
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT B.VCH_MasterId, B.VCH_EnterDate, B.VCH_BillType, B.VCH_No, A.DTL_AccountCode, "
                     "A.DTL_Explanation, A.DTL_DebitAmount, A.DTL_CreditAmount FROM TBL_BillDetail A "
                     "JOIN TBL_BillMaster B ON B.VCH_MasterId = A.DTL_MasterId WHERE B.VCH_MasterId IN ("
                     "SELECT X.DTL_MasterId FROM TBL_BillDetail X JOIN TBL_BillMaster B ON B.VCH_MasterId = X.DTL_MasterId "
                     "WHERE X.DTL_AccountCode GLOB ? AND B.VCH_EnterDate >= ? AND B.VCH_EnterDate >= ? "
                     "AND B.VCH_EnterDate < ?") +
          span.StatusCondition + QStringLiteral(") ORDER BY B.VCH_EnterDate, B.VCH_MasterId, A.DTL_DetailId"),
      {Ledger::UnderPattern(request.Code), span.Start, span.From, span.Before});
  if (!rs) return std::nullopt;

  Ledger::NameCache names;
  std::vector<Voucher> vouchers;
  for (int i = 0; i < rs->RecordCount(); ++i) {
    const qint64 id = rs->Value(i, 0).ToInt64();
    if (vouchers.empty() || vouchers.back().Id != id) {
      Voucher v;
      v.Id = id;
      v.Date = rs->Value(i, 1).ToString().left(10);
      v.Text = names.TypeName(rs->Value(i, 2)) + QLatin1Char('-') + rs->Value(i, 3).ToString();
      vouchers.push_back(std::move(v));
    }
    vouchers.back().Lines.push_back(
        {rs->Value(i, 4).ToString(), rs->Value(i, 5).ToString(), rs->Value(i, 6).ToDouble(), rs->Value(i, 7).ToDouble()});
  }

  DetailLedger ledger;
  ledger.Code = request.Code;
  ledger.DayJournal = true;
  double net = rest->Opening.DebitQM - rest->Opening.CreditQM;
  ledger.Rows.push_back(Ledger::OpeningRow(span, request.startMonth, net));
  double dayDebit = 0;
  double dayCredit = 0;
  for (size_t v = 0; v < vouchers.size(); ++v) {
    const Voucher& voucher = vouchers[v];
    for (const bool debitSide : {true, false}) {
      QString counter;
      bool counterBuilt = false;
      for (const VoucherLine& line : voucher.Lines) {
        const double amount = debitSide ? line.Debit : line.Credit;
        if (amount == 0 || !line.Code.startsWith(request.Code)) continue;
        if (!counterBuilt) {
          counter = CounterText(voucher, !debitSide, names);
          counterBuilt = true;
        }
        DetailRow row;
        row.Date = voucher.Date;
        row.VoucherText = voucher.Text;
        row.Explanation = line.Explanation;
        row.Counter = counter;
        if (debitSide) {
          row.Debit = amount;
          net += amount;
          dayDebit += amount;
        } else {
          row.Credit = amount;
          net -= amount;
          dayCredit += amount;
        }
        row.Balance = Ledger::Shown(net);
        row.MasterId = voucher.Id;
        ledger.Rows.push_back(row);
      }
    }
    const bool lastOfDay = v + 1 == vouchers.size() || vouchers[v + 1].Date != voucher.Date;
    if (!lastOfDay) continue;
    DetailRow day;
    day.Kind = LedgerRowKind::DayTotal;
    day.Date = voucher.Date;
    day.Explanation = LedgerRowLabel(day.Kind);
    day.Debit = NonZero(dayDebit);
    day.Credit = NonZero(dayCredit);
    day.Balance = ledger.Rows.back().Balance;
    ledger.Rows.push_back(day);
    dayDebit = dayCredit = 0;
    const int month = voucher.Date.mid(5, 2).toInt();
    const bool lastOfMonth = v + 1 == vouchers.size() || vouchers[v + 1].Date.mid(5, 2).toInt() != month;
    if (lastOfMonth) Ledger::AppendMonthTotals(ledger.Rows, *rest, span.Year, month);
  }
  ledger.Closing = net;
  Ledger::Finish(ledger, span, request);
  return ledger;
}

}  // namespace Books
