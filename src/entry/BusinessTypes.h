#pragma once

#include <QString>
#include <optional>
#include <vector>

// The tree of smart voucher entry: the business-type catalogue (TBL_BusinessType, two code
// characters per level, at most three levels shown) with the business definitions filed under
// their type (SVC_BusType). A node's key is "N" followed by its whole type code or business
// number, so numbers of any length name their own business.
namespace BusinessTypes {

struct TypeRow {
  QString code;
  QString name;
  QString note;
};

struct BusinessRow {
  QString id;
  QString content;
  QString busType;
};

struct Node {
  enum class Kind { Type, Business };
  Kind kind = Kind::Type;
  QString key;     // "N" + code or number
  QString text;    // the type's name or the business's content
  int parent = -1; // index of the parent node; -1 for a root. Parents come before their children.

  bool IsBusiness() const { return kind == Kind::Business; }
};
using Tree = std::vector<Node>;

// "N" + the code or number, and back: everything after the leading "N".
QString KeyOf(const QString& codeOrNumber);
QString NumberOfKey(const QString& key);

// The catalogue as the template database holds it, read on a side connection of its own; nothing
// when it cannot be read.
std::optional<std::vector<TypeRow>> ReadCatalogue();
// Every business definition with its type, by number; nothing when the table cannot be read.
std::optional<std::vector<BusinessRow>> ReadBusinesses();

// The type nodes, each code placed by the pairs of characters it shares with the code before it:
// differing in its first pair it is a root, in its second a child of the last root, in its third
// a child of the last second-level node; a deeper code, or one repeating the code before it, gives
// no node. A code that extends the code before it hangs below that code's node.
Tree PlaceTypes(const std::vector<TypeRow>& rows);
// Hangs each business below the type node of its SVC_BusType, in the given order; a business whose
// type is in no node is left out (the keyword search still finds it).
void HangBusinesses(Tree& tree, const std::vector<BusinessRow>& businesses);
// The whole tree: the template's catalogue, then the open year file's businesses. Without a
// readable catalogue the tree is empty; without readable businesses it holds the types alone,
// unless the year was found damaged (told): then nothing.
Tree BuildTree();

// The explanation of a type from the open year file's copy of the catalogue; empty when the code
// is not there or has no note; nothing when the query failed.
std::optional<QString> TypeNote(const QString& code);

}  // namespace BusinessTypes
