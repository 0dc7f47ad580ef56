/*
 * Builds the smart entry tree in two passes over one vector: type nodes first, then the businesses
 * appended beneath them. BuildTree drives both, passing the catalogue rows, read in code order, to
 * PlaceTypes and handing its tree to HangBusinesses. Parents are held as indexes into that vector,
 * so nodes are only appended; removing or reordering them would break the links. TypeNote stands
 * apart from the tree and queries one note by its code.
 */
#include "entry/BusinessTypes.h"

#include <QHash>

#include "data/DamagedSet.h"
#include "data/Database.h"

namespace BusinessTypes {

namespace {

constexpr int kDeepestLevel = 3;

// The first pair (2, 4, 6, ...) within the previous code where the two codes part; 0 when the
// code agrees with every pair of the previous one.
int PartingAt(const QString& code, const QString& previous) {
  // "0103" after "0102" parts at n = 4. "0101" after "01" agrees on the only pair there is and
  // gives 0, which leaves PlaceTypes to tell an extension from a repeat.
  for (qsizetype n = 2; n <= previous.size(); n += 2) {
    if (code.left(n) != previous.left(n)) return int(n);
  }
  return 0;
}

}  // namespace

QString KeyOf(const QString& codeOrNumber) { return QLatin1Char('N') + codeOrNumber; }

QString NumberOfKey(const QString& key) {
  // A key without the leading "N" comes back unchanged.
  return key.startsWith(QLatin1Char('N')) ? key.mid(1) : key;
}

std::optional<std::vector<TypeRow>> ReadCatalogue() {
  std::unique_ptr<DbConnection> connection = Database::GetTemplateConnect(Database::TemplateKind);
  if (!connection) return std::nullopt;
  // The codes in code order: the placement reads each code against the one before it.
  const std::optional<Recordset> rows = Database::GetTemplateRecordSet(
      QStringLiteral("select BT_BusinessTypesNo, BT_BusinessTypesName, BT_BusinessTypesNote from TBL_BusinessType "
                     "order by BT_BusinessTypesNo"),
      *connection);
  // Given back before the result is looked at, so a failed query releases the connection too.
  Database::ReleaseConnection(connection);
  if (!rows) return std::nullopt;
  std::vector<TypeRow> catalogue;
  catalogue.reserve(size_t(rows->RecordCount()));
  for (int r = 0; r < rows->RecordCount(); ++r) {
    catalogue.push_back({rows->Value(r, 0).ToString(), rows->Value(r, 1).ToString(), rows->Value(r, 2).ToString()});
  }
  return catalogue;
}

std::optional<std::vector<BusinessRow>> ReadBusinesses() {
  const std::optional<Recordset> rows = Database::GetRecordset(
      QStringLiteral("select SVC_ID, SVC_Content, SVC_BusType from TBL_Service order by SVC_ID"));
  if (!rows) return std::nullopt;
  std::vector<BusinessRow> businesses;
  businesses.reserve(size_t(rows->RecordCount()));
  for (int r = 0; r < rows->RecordCount(); ++r) {
    businesses.push_back({rows->Value(r, 0).ToString(), rows->Value(r, 1).ToString(), rows->Value(r, 2).ToString()});
  }
  return businesses;
}

Tree PlaceTypes(const std::vector<TypeRow>& rows) {
  Tree tree;
  std::vector<int> levels;  // of each node
  QString previous;
  int previousNode = -1;  // the node the previous code made; -1 when it made none
  int root = -1;
  int second = -1;
  for (const TypeRow& row : rows) {
    const QString& code = row.code;
    int level = 0;
    int parent = -1;
    if (previous.isEmpty()) {
      level = 1;
    } else if (const int parting = PartingAt(code, previous); parting > 0) {
      // The depth comes from where the codes part, not from the code's length: "0103" after
      // "010203" parts at 4, so it is level 2 under the last root.
      level = parting / 2;
      parent = level == 2 ? root : level == 3 ? second : -1;
      if (level > 1 && parent < 0) level = 0;
    } else if (code != previous) {
      // Codes of unequal length: one that extends the code before it is that code's child.
      if (code.startsWith(previous)) {
        if (previousNode >= 0) {
          level = levels[size_t(previousNode)] + 1;
          parent = previousNode;
        }
      } else {
        level = 1;
      }
    }
    previous = code;
    // The code is remembered even when it makes no node, but its node is not. After a skipped
    // fourth-level "01010101", a longer "0101010101" therefore finds no parent and is skipped as
    // well.
    previousNode = -1;
    if (level < 1 || level > kDeepestLevel) continue;
    previousNode = int(tree.size());
    tree.push_back({Node::Kind::Type, KeyOf(code), row.name, level == 1 ? -1 : parent});
    levels.push_back(level);
    if (level == 1) {
      root = previousNode;
      // A new root has no second-level node yet; without this a third-level code could hang below
      // the previous root's.
      second = -1;
    } else if (level == 2) {
      second = previousNode;
    }
  }
  return tree;
}

void HangBusinesses(Tree& tree, const std::vector<BusinessRow>& businesses) {
  QHash<QString, int> types;
  for (size_t i = 0; i < tree.size(); ++i) {
    // Types alone are indexed, because a business numbered "0101" has the same key, "N0101", as
    // the type of that code.
    if (!tree[i].IsBusiness()) types.insert(tree[i].key, int(i));
  }
  for (const BusinessRow& business : businesses) {
    if (business.busType.isEmpty()) continue;
    const auto type = types.constFind(KeyOf(business.busType));
    if (type == types.constEnd()) continue;
    tree.push_back({Node::Kind::Business, KeyOf(business.id), business.content, *type});
  }
}

Tree BuildTree() {
  const std::optional<std::vector<TypeRow>> catalogue = ReadCatalogue();
  if (!catalogue) return {};
  Tree tree = PlaceTypes(*catalogue);
  const std::optional<std::vector<BusinessRow>> businesses = ReadBusinesses();
  // A year found damaged is told, never shown as types without its businesses.
  if (!businesses) return ModCommon::ToldDamage(QStringLiteral("BusinessTypes.BuildTree")) ? Tree() : tree;
  HangBusinesses(tree, *businesses);
  return tree;
}

std::optional<QString> TypeNote(const QString& code) {
  const std::optional<DbValue> note = Database::GetValue(
      QStringLiteral("select BT_BusinessTypesNote from TBL_BusinessType where BT_BusinessTypesNo = ?"), {code});
  if (!note) return std::nullopt;
  return note->HasValue() ? note->ToString() : QString();
}

}  // namespace BusinessTypes
