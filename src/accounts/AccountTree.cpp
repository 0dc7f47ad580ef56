/*
 * Turns the chart into a list of tree nodes, and separately into rows for a grid. BuildTree goes
 * down one level at a time, so a parent's key is known before its children look for it. With a
 * search filter the result is flat instead: only matching leaves, without parent keys. Trouble
 * ends the build early, and the flags in Build tell the caller how far to rely on the nodes
 * returned.
 */
#include "accounts/AccountTree.h"

#include <QSet>

#include "accounts/AccountCode.h"
#include "accountsets/AccountWrap.h"
#include "data/Database.h"

namespace ModAccountTree {
namespace {

// The filter's condition and its bound values.
struct Condition {
  // Empty means no filter, which is also what makes BuildTree nest the nodes. The params must
  // match the question marks in order.
  QString sql;
  DbParams params;
};

Condition ConditionOf(int searchType) {
  switch (searchType) {
    case CurrentAccount: return {QStringLiteral("DTL_No <> 0"), {}};
    case Auxiliary: return {QStringLiteral("ACC_FZHS <> '0000' AND ACC_FZHS <> '00000'"), {}};
    // Foreign currency is any currency but the set's own base currency.
    case ForeignCurrency: return {QStringLiteral("ACC_BZ <> ?"), {ModAccountWrap::AccountWrap().GetBWBCode()}};
    case Quantity: return {QStringLiteral("ACC_Quantity = 1"), {}};
    default: return {};
  }
}

}  // namespace

QString NodeText(const QString& code, const QString& name) { return code + QString(12, QLatin1Char(' ')) + name; }

// An account type of 0 takes in every type. A failed read clears both `complete` and `read`; a
// chart whose codes do not fit together clears only `complete` and keeps the nodes gathered so
// far.
Build BuildTree(int accountType, int searchType) {
  Build build;
  const Condition condition = ConditionOf(searchType);
  const bool flat = !condition.sql.isEmpty();
  const std::optional<DbValue> maxLevel = Database::GetValue(
      QStringLiteral("SELECT max(ACC_JC) FROM TBL_Account") +
          (flat ? QStringLiteral(" WHERE ") + condition.sql : QString()),
      condition.params);
  const auto unread = [&build] {
    build.complete = false;
    build.read = false;
    return build;
  };
  if (!maxLevel) return unread();
  // The maximum over no rows is null, so hasAccounts is left as it was. The account type is not
  // part of this query, so hasAccounts can be true while the nodes stay empty.
  if (!maxLevel->HasValue()) return build;
  build.hasAccounts = true;
  const std::optional<std::vector<int>> levels = ModAccount::ReadLevelLengths();
  if (!levels) return unread();
  const std::vector<int>& lengths = *levels;
  QSet<QString> keys;
  for (int level = 1; level <= maxLevel->ToInt(); ++level) {
    if (!ModAccount::GetLevelLetter(level)) {
      build.complete = false;
      return build;
    }
    QString sql = QStringLiteral("SELECT ACC_Code, ACC_Name FROM TBL_Account a WHERE ACC_JC = ?");
    DbParams params{level};
    if (flat) {
      sql += QStringLiteral(" AND ") + condition.sql +
             QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM TBL_Account b WHERE b.ACC_Code <> a.ACC_Code "
                            "AND substr(b.ACC_Code, 1, length(a.ACC_Code)) = a.ACC_Code)");
      // The values are bound in the order of the text: level, filter, then type. Moving a clause
      // means moving its value too.
      params.insert(params.end(), condition.params.begin(), condition.params.end());
    }
    if (accountType != 0) {
      sql += QStringLiteral(" AND ACC_Type = ?");
      params.push_back(accountType);
    }
    sql += QStringLiteral(" ORDER BY ACC_Code");
    const std::optional<Recordset> rs = Database::GetRecordset(sql, params);
    if (!rs) return unread();
    for (int row = 0; row < rs->RecordCount(); ++row) {
      const QString code = rs->Value(row, 0).ToString();
      Node node{ModAccount::TreeKey(code, level), QString(), code, NodeText(code, rs->Value(row, 1).ToString())};
      if (!flat && level > 1) {
        const int own = ModAccount::GetAccountLevel(code, lengths);
        // The level is worked out from the code again, and a result below 1 would index before the
        // start of the lengths.
        if (own < 1) {
          build.complete = false;
          return build;
        }
        // Cutting the last level's length off gives the parent: with lengths 4 and 2, "100201"
        // loses 2 characters and leaves "1002" at level 1.
        node.parentKey = ModAccount::TreeKey(code.left(code.size() - lengths[static_cast<size_t>(own - 1)]), level - 1);
        // A parent not listed yet stops the build, also when the type condition is what left it
        // out.
        if (!keys.contains(node.parentKey)) {
          build.complete = false;
          return build;
        }
      }
      if (keys.contains(node.key)) {
        build.complete = false;
        return build;
      }
      keys.insert(node.key);
      build.nodes.push_back(std::move(node));
    }
  }
  return build;
}

// The subquery picks the lowest serial for the currency, so several rates of one currency do not
// repeat the account. The left join keeps accounts whose currency has no rate row.
std::optional<Recordset> ChartGridRows() {
  return Database::GetRecordset(QStringLiteral(
      "SELECT a.ACC_Code, a.ACC_Name, "
      "switch(a.ACC_Type=1,'资产',a.ACC_Type=2,'负债',a.ACC_Type=3,'权益',a.ACC_Type=4,'成本',a.ACC_Type=5,'损益') "
      "AS ACC_Type, "
      "switch(a.ACC_WBHS=1,'日结',a.ACC_WBHS=2,'月结',a.ACC_WBHS=3,'不进行外币核算') AS ACC_WBHS, "
      "b.RAT_Type AS rat_type, switch(a.ACC_JD=1,'借方',a.ACC_JD=2,'贷方') AS ACC_JD, a.ACC_Unit "
      "FROM TBL_Account a LEFT JOIN TBL_Rate b "
      "ON b.RAT_Serial = (SELECT min(c.RAT_Serial) FROM TBL_Rate c WHERE c.Rat_Code = a.ACC_BZ) "
      "ORDER BY a.ACC_Code"));
}

}  // namespace ModAccountTree
