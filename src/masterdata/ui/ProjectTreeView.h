#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace ModProjectTree {
struct Build;
}

// The project tree as the list window and the picker show it.
namespace ModProjectTreeView {

// Refills the tree; false (the tree left hidden and empty) when the build failed.
bool Fill(QTreeWidget* tree, const ModProjectTree::Build& build);
// The project id of a node; "" for none.
QString IdOf(const QTreeWidgetItem* item);
// The first node, in tree order, whose id is exactly the text; nullptr when none.
QTreeWidgetItem* FindId(QTreeWidget* tree, const QString& id);
// Every node's picture again: with sub-projects or without.
void RefreshPictures(QTreeWidget* tree);
// The clicked node with sub-projects shows as open, the other parents as closed.
void MarkClicked(QTreeWidget* tree, const QTreeWidgetItem* clicked);
// The selection keeps its highlight while another control or a message has the focus.
void KeepSelectionVisible(QTreeWidget* tree);

}  // namespace ModProjectTreeView
