/*
 * Sums one account's voucher lines per item of a dimension and supplies the caption and export
 * heading for the result. ReadItemTotals resolves the dimension code, has TotalsSql build the
 * statement from that dimension's table and column names, and binds the account and the two days.
 */
#include "auxiliary/ItemAnalysis.h"

#include "auxiliary/Dimensions.h"
#include "data/Amount.h"
#include "data/Database.h"

namespace Auxiliary {
namespace {

// Dates may carry a time of day after the ISO day; only the day takes part.
QString IsoDay(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// The name comes from a subquery: LIMIT 1 takes one name if an id is held twice, and COALESCE
// gives '' when there is none. Comparing only ten characters keeps '2009-03-31 14:20' inside a
// range ending 2009-03-31, where the full text would sort after it. The <>'' test drops null ids
// as well as empty ones.
QString TotalsSql(const Dimension& d, bool postedOnly) {
  const QString line = QStringLiteral("A.") + QLatin1String(d.lineColumn);
  // The master table is joined, not looked up per row: an item whose master row is gone keeps
  // its row with an empty name instead of stopping the list.
  return QStringLiteral("SELECT ") + line +
         QStringLiteral(", total(A.DTL_DebitAmount), total(A.DTL_CreditAmount), "
                        "COALESCE((SELECT M.") +
         QLatin1String(d.nameColumn) + QStringLiteral(" FROM ") + QLatin1String(d.masterTable) +
         QStringLiteral(" M WHERE M.") + QLatin1String(d.idColumn) + QStringLiteral("=") + line +
         QStringLiteral(" LIMIT 1),'') "
                        "FROM TBL_BillDetail A JOIN TBL_BillMaster B ON A.DTL_MasterId=B.VCH_MasterId "
                        "WHERE A.DTL_AccountCode=? "
                        "AND substr(B.VCH_EnterDate,1,10)>=? AND substr(B.VCH_EnterDate,1,10)<=? "
                        "AND ") +
         line + QStringLiteral("<>'' ") + (postedOnly ? QStringLiteral("AND B.VCH_Status=2 ") : QString()) +
         QStringLiteral("GROUP BY ") + line + QStringLiteral(" ORDER BY ") + line;
}

}  // namespace

bool PostedOnly(int billStatus) { return billStatus == 2; }

std::optional<std::vector<ItemTotal>> ReadItemTotals(const ItemAnalysisQuery& query) {
  const Dimension* dimension = DimensionByCode(query.fzhsType);
  if (!dimension) return std::vector<ItemTotal>{};
  // The values follow the order of the placeholders: account, first day, last day.
  const auto rows = Database::GetRecordset(
      TotalsSql(*dimension, PostedOnly(query.billStatus)),
      {DbValue(query.accCode), DbValue(IsoDay(query.first)), DbValue(IsoDay(query.last))});
  if (!rows) return std::nullopt;
  std::vector<ItemTotal> items;
  items.reserve(size_t(rows->RecordCount()));
  // The query returns id, debit, credit, name, while ItemTotal holds the name second, hence column
  // 3 before 1 and 2. Rounding is done once on each finished total, not line by line.
  for (int r = 0; r < rows->RecordCount(); ++r)
    items.push_back({rows->Value(r, 0).ToString(), rows->Value(r, 3).ToString(),
                     Amount::Round(rows->Value(r, 1).ToDouble()), Amount::Round(rows->Value(r, 2).ToDouble())});
  return items;
}

QString RangeCaption(const QDate& first, const QDate& last) {
  return QStringLiteral("会计期间：") + IsoDay(first) + QStringLiteral("—") + IsoDay(last);
}

// Headings stand in the order of ItemTotal's fields: id, name, debit, credit.
QStringList ExportHeader(const Dimension& dimension) {
  return {QStringLiteral("1:") + QString::fromUtf16(dimension.codeHeading) + QStringLiteral(",1:") +
          QString::fromUtf16(dimension.nameHeading) + QStringLiteral(",1:借方金额,1:贷方金额")};
}

}  // namespace Auxiliary
