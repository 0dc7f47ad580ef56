/*
 * Turns a built list of project nodes into tree items and finds and marks them afterwards. Fill
 * stores each node's key under KeyRole, IdOf derives the project id from it, and FindId compares
 * through IdOf. After items are added or removed, RefreshPictures brings the pictures back in line
 * with the child counts.
 */
#include "masterdata/ui/ProjectTreeView.h"

#include <QHash>
#include <QPalette>
#include <QTreeWidget>

#include "accounts/ui/AccountWidgets.h"
#include "masterdata/ProjectTree.h"

namespace ModProjectTreeView {

bool Fill(QTreeWidget* tree, const ModProjectTree::Build& build) {
  tree->hide();
  tree->clear();
  if (!build.ok) return false;
  QHash<QString, QTreeWidgetItem*> items;
  for (const ModProjectTree::Node& node : build.nodes) {
    // A parent must come before its children in build.nodes: a parent key not yet in the hash
    // gives nullptr, and the node lands at the top level.
    QTreeWidgetItem* parent = node.parentKey.isEmpty() ? nullptr : items.value(node.parentKey);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, node.text);
    item->setData(0, ModAccountWindows::KeyRole, node.key);
    ModAccountWindows::SetPicture(item, node.picture);
    items.insert(node.key, item);
  }
  tree->setRootIsDecorated(true);
  tree->show();
  return true;
}

QString IdOf(const QTreeWidgetItem* item) {
  return item ? ModProjectTree::IdOfKey(item->data(0, ModAccountWindows::KeyRole).toString()) : QString();
}

QTreeWidgetItem* FindId(QTreeWidget* tree, const QString& id) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    if (IdOf(*it) == id) return *it;
  }
  return nullptr;
}

void RefreshPictures(QTreeWidget* tree) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    ModAccountWindows::SetPicture(*it, (*it)->childCount() > 0 ? ModProjectTree::PictureParent : ModProjectTree::PictureLeaf);
}

void MarkClicked(QTreeWidget* tree, const QTreeWidgetItem* clicked) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    // Leaves keep their picture, so a click on a leaf shows all parents as closed.
    if ((*it)->childCount() == 0) continue;
    ModAccountWindows::SetPicture(*it, *it == clicked ? ModProjectTree::PictureParentClicked : ModProjectTree::PictureParent);
  }
}

void KeepSelectionVisible(QTreeWidget* tree) {
  QPalette palette = tree->palette();
  // Copies the active colours into the inactive group, which a style may otherwise draw paler.
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  tree->setPalette(palette);
}

}  // namespace ModProjectTreeView
