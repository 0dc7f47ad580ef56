/*
 * Loads the distinct voucher-line explanations, most used first, and narrows them in memory by a
 * contained text.
 */
#include "accounts/SummaryList.h"

#include <QSet>

#include "data/Database.h"

namespace ModSummaryList {

std::optional<QStringList> LoadExplanations() {
  const std::optional<Recordset> rs = Database::GetRecordset(QStringLiteral(
      "SELECT DTL_Explanation, count(DTL_Explanation) AS ExpCount FROM TBL_BillDetail "
      "GROUP BY DTL_Explanation ORDER BY count(DTL_Explanation) DESC"));
  if (!rs) return std::nullopt;
  QStringList list;
  QSet<QString> seen;
  for (int row = 0; row < rs->RecordCount(); ++row) {
    const QString text = rs->Value(row, 0).ToString();
    // SQL groups null and empty text separately, yet both read as an empty string here; the first
    // one met keeps its place.
    if (seen.contains(text)) continue;  // no explanation and the empty one are the same entry
    seen.insert(text);
    list << text;
  }
  return list;
}

QStringList Filter(const QStringList& explanations, const QString& text) {
  QStringList matches;
  for (const QString& e : explanations) {
    // The match is case-sensitive, keeps the order by use, and lets everything through for an
    // empty text.
    if (e.contains(text)) matches << e;
  }
  return matches;
}

}  // namespace ModSummaryList
