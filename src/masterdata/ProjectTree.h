#pragma once

#include <QString>
#include <vector>

// The project tree the list window and the picker show: one node per project, keyed with its id
// and the letter of its level, hung under its parent's node, level by level in id order.
namespace ModProjectTree {

// The node pictures: a project with sub-projects, the same once clicked, one without.
inline constexpr int PictureParent = 3;
inline constexpr int PictureParentClicked = 4;
inline constexpr int PictureLeaf = 6;

struct Node {
  QString key;        // id + level letter
  QString parentKey;  // "" for a top project
  QString id;
  QString text;       // id, twelve blanks, name
  int picture = PictureLeaf;
};

struct Build {
  bool ok = true;            // false when the table could not be read or a parent node was missing
  std::vector<Node> nodes;   // parents before their children
};

Build BuildTree();

QString NodeText(const QString& id, const QString& name);
// The key of a project's node; "" for a level without a letter.
QString NodeKey(const QString& id, int layer);
// The project id of a node key.
QString IdOfKey(const QString& key);

}  // namespace ModProjectTree
