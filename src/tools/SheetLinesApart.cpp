#include "tools/SheetLinesApart.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "data/Database.h"
#include "data/Recordset.h"
#include "statements/BalanceSheet.h"
#include "tools/RuleQuery.h"

namespace SheetLinesApart {
namespace {

const QString kRule = QStringLiteral("资产负债表各行");

// One line of the sheet: its row, the half it stands in (0 assets, 1 liabilities and equity) and
// its terms, each "code" (the signed balance on the account's own side), "-code" (the same taken
// off), "D"/"C" before a code (its leaves' debit or credit balances, a leaf kept by party split
// party by party), "-N" before a code (its credit balance taken off), "<" / ">" before a code (the
// deferred tax's debit or credit balance alone); or a total of rows "+r" of its half.
struct SheetLine {
  int half;
  int row;
  const char* terms;
};

// The design's balance sheet, line by line.
constexpr SheetLine kLines[] = {
    {0, 3, "1001 1002 1009"}, {0, 4, "1101 -1102"}, {0, 5, "1111"}, {0, 6, "1121"}, {0, 7, "1122"},
    {0, 8, "D1131 D2131 -N1141"}, {0, 9, "1133"}, {0, 10, "D1151 D2121"}, {0, 11, "1161"},
    {0, 12, "1201 1211 1221 1231 1232 1241 1243 1251 1261 1271 1291 4101 -2141 -1281 -1244 4105 4107"},
    {0, 13, "1301 D2191"}, {0, 14, ""}, {0, 15, "1431"},
    {0, 16, "+3 +4 +5 +6 +7 +8 +9 +10 +11 +12 +13 +14 +15"},
    {0, 19, "1401 -1421"}, {0, 20, "1402"}, {0, 21, "+19 +20"},
    {0, 24, "1501"}, {0, 25, "1502"}, {0, 26, "1501 -1502"}, {0, 27, "1505"}, {0, 28, "1501 -1502 -1505"},
    {0, 29, "1601"}, {0, 30, "1603 -1605"}, {0, 31, "1701"}, {0, 32, "+28 +29 +30 +31"},
    {0, 35, "1801 -1805"}, {0, 36, "1901"}, {0, 37, "1911"}, {0, 38, "+35 +36 +37"},
    {0, 41, "<2341"}, {0, 42, "+16 +21 +32 +38 +41"},
    {1, 3, "2101"}, {1, 4, "2111"}, {1, 5, "C2121 C1151"}, {1, 6, "C1131 C2131"}, {1, 7, "2151"},
    {1, 8, "2153"}, {1, 9, "2161"}, {1, 10, "2171"}, {1, 11, "2176"}, {1, 12, "2181"}, {1, 13, "C2191"},
    {1, 14, "2211"}, {1, 15, ""}, {1, 16, "2201"},
    {1, 17, "+3 +4 +5 +6 +7 +8 +9 +10 +11 +12 +13 +14 +15 +16"},
    {1, 20, "2301"}, {1, 21, "2311"}, {1, 22, "2321 -1815"}, {1, 23, "2331"}, {1, 24, ""},
    {1, 25, "+20 +21 +22 +23 +24"}, {1, 28, ">2341"}, {1, 29, "+17 +25 +28"},
    {1, 32, "3101 -3103"}, {1, 33, "3111"}, {1, 34, "3121"}, {1, 35, "312103"}, {1, 36, "3131 3141"},
    {1, 37, "+32 +33 +34 +36"}, {1, 42, "+29 +37"},
};

// The accounts' balances at one moment, in cents, debit minus credit: per leaf, and per party of a
// leaf kept by party (the lines without a party under the id "").
struct Position {
  std::map<QString, qint64> leaves;
  std::map<QString, std::map<QString, qint64>> parties;
};

struct Chart {
  std::vector<QString> codes;  // in code order
  QHash<QString, int> side;    // 1 debit, 2 credit
  QHash<QString, bool> leaf;
};

// The leaves under `code` (itself when it is one).
std::vector<QString> LeavesUnder(const Chart& chart, const QString& code) {
  std::vector<QString> found;
  for (const QString& c : chart.codes)
    if (c.startsWith(code) && chart.leaf.value(c)) found.push_back(c);
  return found;
}

qint64 Net(const Chart& chart, const Position& at, const QString& code) {
  qint64 net = 0;
  for (const QString& leaf : LeavesUnder(chart, code)) {
    const auto it = at.leaves.find(leaf);
    if (it != at.leaves.end()) net += it->second;
  }
  return net;
}

// A leaf's debit balances (side 1) or credit balances (2): party by party where it is kept by
// party, what the parties leave of the leaf on its own side.
qint64 LeafSide(const Position& at, const QString& leaf, int side) {
  const auto own = at.leaves.find(leaf);
  qint64 rest = own == at.leaves.end() ? 0 : own->second;
  qint64 sum = 0;
  const auto parties = at.parties.find(leaf);
  if (parties != at.parties.end()) {
    for (const auto& [party, net] : parties->second) {
      rest -= net;
      if (side == 1 && net > 0) sum += net;
      if (side == 2 && net < 0) sum -= net;
    }
  }
  if (side == 1 && rest > 0) sum += rest;
  if (side == 2 && rest < 0) sum -= rest;
  return sum;
}

qint64 Term(const Chart& chart, const Position& at, QString term) {
  int sign = 1;
  if (term.startsWith(QLatin1Char('-'))) {
    sign = -1;
    term.remove(0, 1);
  }
  const QChar kind = term.at(0);
  if (kind == QLatin1Char('D') || kind == QLatin1Char('C')) {
    qint64 sum = 0;
    for (const QString& leaf : LeavesUnder(chart, term.mid(1))) sum += LeafSide(at, leaf, kind == QLatin1Char('D') ? 1 : 2);
    return sign * sum;
  }
  if (kind == QLatin1Char('N')) {
    const qint64 net = Net(chart, at, term.mid(1));
    return sign * (net < 0 ? -net : 0);
  }
  if (kind == QLatin1Char('<') || kind == QLatin1Char('>')) {
    const qint64 net = Net(chart, at, term.mid(1));
    if (kind == QLatin1Char('<')) return net > 0 ? net : 0;
    return net < 0 ? -net : 0;
  }
  if (!chart.side.contains(term)) return 0;
  const qint64 net = Net(chart, at, term);
  return sign * (chart.side.value(term) == 1 ? net : -net);
}

// Every line of both halves at one moment, by (half, row).
std::map<std::pair<int, int>, qint64> Lines(const Chart& chart, const Position& at) {
  std::map<std::pair<int, int>, qint64> figures;
  for (const SheetLine& line : kLines) {
    qint64 sum = 0;
    for (const QString& term : QString::fromLatin1(line.terms).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      if (term.startsWith(QLatin1Char('+'))) {
        sum += figures[{line.half, term.mid(1).toInt()}];
      } else {
        sum += Term(chart, at, term);
      }
    }
    figures[{line.half, line.row}] = sum;
  }
  return figures;
}

QString Yuan(qint64 cents) { return QString::number(static_cast<double>(cents) / 100.0, 'f', 2); }

}  // namespace

QStringList EveryLine() {
  const auto opening = RuleQuery::OpeningPeriod();
  const auto current = Database::GetValue(QStringLiteral(
      "SELECT coalesce(min(Range), 13) FROM TBL_Range WHERE Flag = 0 AND Range BETWEEN 1 AND 12"));
  const auto year = Database::GetValue(QStringLiteral("SELECT CAST(AWI_KJND AS TEXT) FROM TBL_AccountWrapInfo"));
  const auto accounts = Database::GetRecordset(QStringLiteral(
      "SELECT a.ACC_Code, a.ACC_JD, NOT EXISTS (SELECT 1 FROM TBL_Account c WHERE c.ACC_Code > a.ACC_Code "
      "AND substr(c.ACC_Code, 1, length(a.ACC_Code)) = a.ACC_Code), substr(ifnull(a.ACC_FZHS, ''), 1, 1) = '1' "
      "FROM TBL_Account a ORDER BY a.ACC_Code"));
  if (!opening || !current || !year || !accounts) return {kRule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  const int op = *opening;
  const int last = std::min(12, static_cast<int>(current->ToInt64()));
  Chart chart;
  QHash<QString, bool> byParty;
  for (int r = 0; r < accounts->RecordCount(); ++r) {
    const QString code = accounts->Value(r, 0).ToString();
    chart.codes.push_back(code);
    chart.side.insert(code, static_cast<int>(accounts->Value(r, 1).ToInt64()));
    chart.leaf.insert(code, accounts->Value(r, 2).ToInt64() != 0);
    byParty.insert(code, accounts->Value(r, 3).ToInt64() != 0 && accounts->Value(r, 2).ToInt64() != 0);
  }
  // The year's opening (the opening sheet's year column after a later start, the opening position
  // at a January start) and the opening position, leaf by leaf and party by party.
  Position yearOpening;
  Position start;
  const auto rows = Database::GetRecordset(QStringLiteral(
      "SELECT RST_AccId, round(RST_DebitAmountQC * 100) - round(RST_CreditAmountQC * 100), "
      "round(RST_DebitAmountQM * 100) - round(RST_CreditAmountQM * 100) FROM TBL_Rest WHERE RST_Range = ?"),
      {op});
  const auto partyRows = Database::GetRecordset(QStringLiteral(
      "SELECT CSR_AccCode, lower(CSR_HSId), sum(round(CSR_DebitAmountQC * 100) - round(CSR_CreditAmountQC * 100)), "
      "sum(round(CSR_DebitAmountQM * 100) - round(CSR_CreditAmountQM * 100)) FROM TBL_FZHSRest "
      "WHERE CSR_Range = ? AND CSR_HSType = 1 GROUP BY 1, 2"),
      {op});
  // The year's lines by leaf, party and month.
  const auto lines = Database::GetRecordset(QStringLiteral(
      "SELECT DTL_AccountCode, lower(ifnull(DTL_CustomerID, '')), CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER), "
      "sum(round(DTL_DebitAmount * 100) - round(DTL_CreditAmount * 100)) "
      "FROM TBL_BillDetail JOIN TBL_BillMaster ON VCH_MasterId = DTL_MasterId "
      "WHERE substr(VCH_EnterDate, 1, 4) = ? GROUP BY 1, 2, 3"),
      {year->ToString()});
  if (!rows || !partyRows || !lines) return {kRule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  for (int r = 0; r < rows->RecordCount(); ++r) {
    const QString code = rows->Value(r, 0).ToString();
    if (!chart.leaf.value(code)) continue;
    yearOpening.leaves[code] = rows->Value(r, op > 0 ? 1 : 2).ToInt64();
    start.leaves[code] = rows->Value(r, 2).ToInt64();
  }
  for (int r = 0; r < partyRows->RecordCount(); ++r) {
    const QString code = partyRows->Value(r, 0).ToString();
    if (!byParty.value(code)) continue;
    const QString party = partyRows->Value(r, 1).ToString();
    yearOpening.parties[code][party] += partyRows->Value(r, op > 0 ? 2 : 3).ToInt64();
    start.parties[code][party] += partyRows->Value(r, 3).ToInt64();
  }
  const auto yearFigures = Lines(chart, yearOpening);

  QStringList faults;
  Position at = start;
  for (int period = op + 1; period <= last; ++period) {
    for (int r = 0; r < lines->RecordCount(); ++r) {
      if (lines->Value(r, 2).ToInt64() != period) continue;
      const QString code = lines->Value(r, 0).ToString();
      const qint64 amount = lines->Value(r, 3).ToInt64();
      at.leaves[code] += amount;
      if (byParty.value(code)) at.parties[code][lines->Value(r, 1).ToString()] += amount;
    }
    const std::optional<Statements::BalanceSheet> sheet = Statements::ComputeBalanceSheet(period);
    if (!sheet) {
      faults << kRule + QStringLiteral(": %1期 资产负债表无法计算").arg(period);
      continue;
    }
    const auto closing = Lines(chart, at);
    for (const auto& [where, figure] : closing) {
      const int column = where.first == 0 ? 3 : 7;
      const qint64 shownOpening = std::llround(sheet->Figures.Value(where.second, column) * 100);
      const qint64 shownClosing = std::llround(sheet->Figures.Value(where.second, column + 1) * 100);
      const qint64 expectedOpening = yearFigures.at(where);
      if (shownOpening != expectedOpening || shownClosing != figure) {
        faults << kRule + QStringLiteral(": %1期 第%2行%3 年初 %4 期末 %5, 期初余额加凭证 %6 / %7")
                              .arg(period)
                              .arg(where.second)
                              .arg(where.first == 0 ? QStringLiteral("资产") : QStringLiteral("负债和所有者权益"),
                                   Yuan(shownOpening), Yuan(shownClosing), Yuan(expectedOpening), Yuan(figure));
      }
    }
  }
  return faults;
}

}  // namespace SheetLinesApart
