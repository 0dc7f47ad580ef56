#include "books/TrialBalance.h"


#include "accounts/CodePrefixIndex.h"
#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/Recordset.h"
#include "report/GridModel.h"

namespace Books {
namespace {

using PeriodRows::Pair;

const QString kTrialBalanceTitle = QStringLiteral("试算平衡表");

// The readers' failures go to the error log under this file's name.
std::optional<Recordset> TrialBalanceRead(const QString& what, const QString& sql, const DbParams& params = {}) {
  return Database::ReadLogged(QStringLiteral("TrialBalance"), what, sql, params);
}

bool ReadEach(const QString& what, const QString& sql, const DbParams& params,
              const std::function<void(const DbRow&)>& row) {
  return Database::ForEachRowLogged(QStringLiteral("TrialBalance"), what, sql, params, row);
}

// Where the opening at `start` begins: the last closed period before the start month (the opening
// position counts as closed), and the first day whose vouchers are not in its closing.
struct OpeningBase {
  int Range = 0;
  QString VouchersFrom;  // 'yyyy-MM-dd'
};

std::optional<OpeningBase> BaseOf(const QDate& start) {
  const auto last = Database::GetValue(
      QStringLiteral("SELECT max(Range) FROM TBL_Range WHERE Flag <> 0 AND Range < ?"), {start.month()});
  if (!last) return std::nullopt;
  OpeningBase base;
  base.Range = last->HasValue() ? last->ToInt() : 0;
  const QDate after = QDate(start.year(), 1, 1).addMonths(base.Range);
  QString from = DateText::Iso(after);
  // Lines dated before the start of the books belong to no period; a start that cannot be read
  // gives no base.
  const std::optional<QString> setStart = ModAccountWrap::AccountWrap().ReadStartDate();
  if (!setStart) return std::nullopt;
  if (!setStart->isEmpty() && *setStart > from) from = *setStart;
  base.VouchersFrom = from;
  return base;
}

QString StatusTest(int status) {
  return status >= 0 && status <= 2 ? QStringLiteral(" AND B.VCH_Status = ") + QString::number(status) : QString();
}

// The months of a range whose movement comes from their stored rows: a run of closed months that
// the range covers whole, from the first such month on. Only months a close wrote count (none
// before the set's start), and only for a filter that keeps posted vouchers: a closed month's
// vouchers are all posted and can no longer change, so its stored movement is the sum of its lines.
struct StoredMonths {
  int First = 1;
  int Last = 0;
  bool Empty() const { return Last < First; }
};

std::optional<StoredMonths> StoredMonthsOf(const TrialBalanceQuery& query) {
  StoredMonths run;
  const QDate& start = query.stDate;
  const QDate& end = query.EndDate;
  if (query.BillStatus == 0 || query.BillStatus == 1 || start.year() != end.year()) return run;
  run.First = start.day() == 1 ? start.month() : start.month() + 1;
  const int last = end.addDays(1).day() == 1 ? end.month() : end.month() - 1;
  if (last < run.First) return run;
  const auto closed =
      TrialBalanceRead(QStringLiteral("periods"),
                       QStringLiteral("SELECT Range FROM TBL_Range WHERE Flag <> 0 AND Range BETWEEN ? AND ? "
                                      "ORDER BY Range"),
                       {run.First, last});
  if (!closed) return std::nullopt;
  const QString setStart = ModAccountWrap::AccountWrap().GetStartDate();
  run.Last = run.First - 1;
  for (int r = 0; r < closed->RecordCount(); ++r) {
    const int month = closed->Value(r, 0).ToInt();
    if (month != run.Last + 1 || DateText::Iso(QDate(start.year(), month, 1)) < setStart) break;
    run.Last = month;
  }
  return run;
}

// Opening and closing of one account: the opening q on the normal side (negative: the other
// side) split into a pair; the closing netted on the normal side to the cent, so that binary
// noise is no balance on either side.
Pair OpeningPair(double q, int jd) {
  if (Amount::IsZero(q)) return {};
  const bool normal = q > 0;
  const double v = std::abs(q);
  return (jd == 1) == normal ? Pair{v, 0} : Pair{0, v};
}

Pair ClosingPair(const Pair& opening, const Pair& movement, int jd) {
  const double debitNet = opening.Debit - opening.Credit + movement.Debit - movement.Credit;
  const double b = Amount::Round(jd == 1 ? debitNet : -debitNet);
  if (b == 0) return {};
  const double v = std::abs(b);
  return (jd == 1) == (b > 0) ? Pair{v, 0} : Pair{0, v};
}

}  // namespace

std::optional<double> GetQCYE(const QDate& start, const QString& code, int jd, int status) {
  const auto base = BaseOf(start);
  if (!base) return std::nullopt;
  const auto closing = Database::GetValue(
      QStringLiteral("SELECT total(RST_DebitAmountQM) - total(RST_CreditAmountQM) FROM TBL_Rest "
                     "WHERE RST_Range = ? AND RST_AccId = ?"),
      {base->Range, code});
  const auto moved = Database::GetValue(
      QStringLiteral("SELECT total(A.DTL_DebitAmount) - total(A.DTL_CreditAmount) FROM TBL_BillDetail A "
                     "JOIN TBL_BillMaster B ON A.DTL_MasterId = B.VCH_MasterId "
                     "WHERE A.DTL_AccountCode >= ? AND A.DTL_AccountCode < ? || x'7f' "
                     "AND B.VCH_EnterDate >= ? AND B.VCH_EnterDate < ?") +
          StatusTest(status),
      {code, code, base->VouchersFrom, DateText::Iso(start)});
  if (!closing || !moved) return std::nullopt;
  const double debitNet = closing->ToDouble() + moved->ToDouble();
  return jd == 1 ? debitNet : -debitNet;
}

std::optional<SummaryBook> ComputeTrialBalance(const TrialBalanceQuery& query) {
  if (!query.stDate.isValid() || !query.EndDate.isValid()) return std::nullopt;
  const auto base = BaseOf(query.stDate);
  if (!base) {
    ModLog::WriteErrorLog(QStringLiteral("TrialBalance\tperiods\t") + Database::LastError());
    return std::nullopt;
  }
  const auto chart =
      TrialBalanceRead(QStringLiteral("accounts"),
                       QStringLiteral("SELECT ACC_Code, ACC_Name, ACC_JC, ACC_JD FROM TBL_Account ORDER BY ACC_Code"));
  if (!chart) return std::nullopt;
  const int n = chart->RecordCount();
  CodePrefixIndex index;
  index.Reserve(n);
  for (int i = 0; i < n; ++i) index.Add(chart->Value(i, 0).ToString(), i);
  // Debit-minus-credit opening at the start date: the base period's closing and the lines after it
  // up to the day before the start. Movement from the start date to the end date: the stored rows
  // of the closed months the range covers whole and the lines of its other days.
  std::vector<double> opening(static_cast<size_t>(n));
  std::vector<Pair> movement(static_cast<size_t>(n));

  const auto stored =
      TrialBalanceRead(QStringLiteral("closings"),
                       QStringLiteral("SELECT RST_AccId, total(RST_DebitAmountQM) - total(RST_CreditAmountQM) "
                                      "FROM TBL_Rest WHERE RST_Range = ? GROUP BY RST_AccId"),
                       {base->Range});
  if (!stored) return std::nullopt;
  for (int r = 0; r < stored->RecordCount(); ++r) {
    const int at = index.Find(stored->Value(r, 0).ToString());
    if (at >= 0) opening[static_cast<size_t>(at)] += stored->Value(r, 1).ToDouble();
  }

  const auto run = StoredMonthsOf(query);
  if (!run) return std::nullopt;
  if (!run->Empty()) {
    // A stored row holds its account's whole subtree already: it is not rolled up again.
    const auto moved =
        TrialBalanceRead(QStringLiteral("stored movement"),
                         QStringLiteral("SELECT RST_AccId, total(RST_DebitAmountBQ), total(RST_CreditAmountBQ) "
                                        "FROM TBL_Rest WHERE RST_Range BETWEEN ? AND ? GROUP BY RST_AccId"),
                         {run->First, run->Last});
    if (!moved) return std::nullopt;
    for (int r = 0; r < moved->RecordCount(); ++r) {
      const int at = index.Find(moved->Value(r, 0).ToString());
      if (at < 0) continue;
      movement[static_cast<size_t>(at)].Debit += moved->Value(r, 1).ToDouble();
      movement[static_cast<size_t>(at)].Credit += moved->Value(r, 2).ToDouble();
    }
  }

  // The lines of the dates no stored row covers: those before the start date go into the
  // opening, the others into the movement, and each line counts for every account whose code
  // begins its code.
  const QString start = DateText::Iso(query.stDate);
  const auto addLines = [&](const QString& from, const QString& upper, bool upperIncluded) {
    // Read in place and added up by account here: a grouping in the database would sort the
    // year's hundred thousand lines first, which costs more than the sums. The codes are looked
    // up by their bytes as the engine holds them, so that a line makes no text of its own.
    struct LineSums {
      double before = 0;
      Pair moved;
    };
    QHash<QByteArray, LineSums> byCode;
    const bool read = ReadEach(
        QStringLiteral("lines"),
        QStringLiteral("SELECT A.DTL_AccountCode, B.VCH_EnterDate < ?1, A.DTL_DebitAmount, A.DTL_CreditAmount "
                       "FROM TBL_BillMaster B JOIN TBL_BillDetail A ON A.DTL_MasterId = B.VCH_MasterId "
                       "WHERE B.VCH_EnterDate >= ?2 AND B.VCH_EnterDate ") +
            (upperIncluded ? QStringLiteral("<=") : QStringLiteral("<")) + QStringLiteral(" ?3") +
            StatusTest(query.BillStatus),
        {start, from, upper}, [&](const DbRow& line) {
          const QByteArrayView code = line.Utf8(0);
          auto found = byCode.find(QByteArray::fromRawData(code.data(), code.size()));
          if (found == byCode.end()) found = byCode.insert(code.toByteArray(), {});
          const double debit = line.Double(2);
          const double credit = line.Double(3);
          if (line.Int64(1) != 0) {
            found->before += debit - credit;
          } else {
            found->moved.Debit += debit;
            found->moved.Credit += credit;
          }
        });
    if (!read) return false;
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
      const LineSums& sums = it.value();
      index.ForEachAbove(QString::fromUtf8(it.key()), [&](int at) {
        const size_t k = static_cast<size_t>(at);
        opening[k] += sums.before;
        movement[k].Debit += sums.moved.Debit;
        movement[k].Credit += sums.moved.Credit;
      });
    }
    return true;
  };
  const QString from = std::min(base->VouchersFrom, start);
  const QString end = DateText::Iso(query.EndDate);
  if (run->Empty()) {
    if (!addLines(from, end, true)) return std::nullopt;
  } else {
    const QString runFrom = DateText::Iso(QDate(query.stDate.year(), run->First, 1));
    const QString runAfter = DateText::Iso(QDate(query.stDate.year(), run->Last, 1).addMonths(1));
    if (from < runFrom && !addLines(from, runFrom, false)) return std::nullopt;
    if (runAfter <= end && !addLines(runAfter, end, true)) return std::nullopt;
  }

  SummaryBook book;
  for (int i = 0; i < n; ++i) {
    const int level = chart->Value(i, 2).ToInt();
    if (level > query.ACCJC) continue;
    const size_t k = static_cast<size_t>(i);
    // An empty side is the debit side.
    const int jd = chart->Value(i, 3).HasValue() && chart->Value(i, 3).ToInt() != 1 ? 2 : 1;
    BookRow row;
    row.Code = chart->Value(i, 0).ToString();
    row.Name = chart->Value(i, 1).ToString();
    row.Level = level;
    row.Values.Opening = OpeningPair(jd == 1 ? opening[k] : -opening[k], jd);
    // To the cent, as the stored rows keep it: stored months and lines then give one figure.
    row.Values.Movement = {Amount::Round(movement[k].Debit), Amount::Round(movement[k].Credit)};
    row.Values.Closing = ClosingPair(row.Values.Opening, row.Values.Movement, jd);
    if (query.Display && AllZero(row.Values)) continue;
    if (row.Level == 1) AddFigures(book.Totals, row.Values);
    book.Rows.push_back(std::move(row));
  }
  return book;
}

void SetupTrialBalanceGrid(GridModel& grid) {
  SetupSummaryGrid(grid, false, {8.12, 15.62, 10.62, 10.75, 10.5, 10.75, 10.5, 10.37});
}

bool LoadTrialBalance(const TrialBalanceQuery& query, GridModel& grid) {
  return LoadSummaryGrid(ModCommon::ReadUndamaged([&query] { return ComputeTrialBalance(query); }),
                         kTrialBalanceTitle, grid);
}

QString TrialBalancePrintHeader(const QString& periodCaption, const QString& setName) {
  return QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3") + QStringLiteral("/f1/c试算平衡表") +
         QStringLiteral("/n/f2/n/f2/c制表单位：") + setName + QStringLiteral("/n/f2/n/f2/c") + periodCaption +
         QStringLiteral("/n/f2/n/f2/c");
}

}  // namespace Books
