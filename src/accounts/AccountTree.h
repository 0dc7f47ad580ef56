#pragma once

#include <QString>
#include <optional>
#include <vector>

class Recordset;

// The account tree the chart window and the picker show: one node per account, keyed with its
// code and the letter of its level, hung under its parent's node; level by level in code order.
namespace ModAccountTree {

// The picker's filters (searchtype): 0 all accounts as a tree; the others a flat list of the
// matching leaves.
enum SearchType { All = 0, CurrentAccount = 1, Auxiliary = 2, ForeignCurrency = 3, Quantity = 4 };

struct Node {
  QString key;        // code + level letter
  QString parentKey;  // "" for a top node
  QString code;
  QString text;       // code, twelve blanks, name
};

struct Build {
  bool hasAccounts = false;  // some account matches the filter at all
  std::vector<Node> nodes;
  bool complete = true;      // false when an account's parent node was missing: the nodes so far
  // False when the chart or its levels could not be read (the last database failure says why;
  // levels that could not be read were told): neither a broken tree nor a chart without accounts.
  bool read = true;
};

// accountType 0 for every category, else ACC_Type; searchType as above.
Build BuildTree(int accountType, int searchType = All);

// The node text of an account.
QString NodeText(const QString& code, const QString& name);

// The rows of the chart window's grid: code, name, category word, foreign-currency word, currency
// name, side word and unit, in code order; an account whose currency has no rate row is listed
// all the same.
std::optional<Recordset> ChartGridRows();

}  // namespace ModAccountTree
