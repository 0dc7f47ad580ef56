#include "masterdata/ProjectTree.h"

#include <QHash>
#include <optional>

#include "accounts/AccountCode.h"
#include "data/Database.h"
#include "data/Recordset.h"

namespace ModProjectTree {

QString NodeText(const QString& id, const QString& name) { return id + QString(12, QLatin1Char(' ')) + name; }

QString NodeKey(const QString& id, int layer) {
  const std::optional<QString> letter = ModAccount::GetLevelLetter(layer);
  return letter ? id + *letter : QString();
}

QString IdOfKey(const QString& key) { return key.chopped(key.isEmpty() ? 0 : 1); }

Build BuildTree() {
  Build build;
  const std::optional<DbValue> levels =
      Database::GetValue(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT PRJ_Layer FROM TBL_Project)"));
  if (!levels) {
    build.ok = false;
    return build;
  }
  // Level by level, so that every parent node exists before its children. The loop counts the
  // levels there are, as the tree always did: projects under a missing level are not shown.
  QHash<QString, qsizetype> byKey;
  const qint64 count = levels->ToInt64();
  for (int layer = 1; layer <= count; ++layer) {
    const std::optional<Recordset> rs = Database::GetRecordset(
        QStringLiteral("SELECT PRJ_Id, PRJ_Name, PRJ_Layer, PRJ_ParentId FROM TBL_Project WHERE PRJ_Layer = ? "
                       "ORDER BY PRJ_Id"),
        {layer});
    const QString key0 = NodeKey(QString(), layer);
    if (!rs || (rs->RecordCount() > 0 && key0.isEmpty())) {
      build.ok = false;
      return build;
    }
    if (rs->RecordCount() == 0) continue;
    // The first row decides for the whole level whether its projects stand at the top.
    bool numeric = false;
    const bool top = rs->Value(0, 3).ToString().trimmed().toDouble(&numeric) == 0 && numeric;
    for (int row = 0; row < rs->RecordCount(); ++row) {
      Node node;
      node.id = rs->Value(row, 0).ToString();
      node.key = NodeKey(node.id, layer);
      node.text = NodeText(node.id, rs->Value(row, 1).ToString());
      if (!top) {
        // Ids compare without regard to case, as the table compares them.
        const QString parent = NodeKey(rs->Value(row, 3).ToString(), layer - 1).toCaseFolded();
        if (!byKey.contains(parent)) {
          build.ok = false;
          return build;
        }
        node.parentKey = build.nodes[static_cast<size_t>(byKey.value(parent))].key;
      }
      if (byKey.contains(node.key.toCaseFolded())) {
        build.ok = false;
        return build;
      }
      byKey.insert(node.key.toCaseFolded(), static_cast<qsizetype>(build.nodes.size()));
      build.nodes.push_back(node);
    }
  }
  for (size_t i = 0; i < build.nodes.size(); ++i) {
    const QString& parent = build.nodes[i].parentKey;
    if (!parent.isEmpty()) build.nodes[static_cast<size_t>(byKey.value(parent.toCaseFolded()))].picture = PictureParent;
  }
  return build;
}

}  // namespace ModProjectTree
