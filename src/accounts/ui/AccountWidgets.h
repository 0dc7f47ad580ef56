#pragma once

#include <QHash>
#include <QLineEdit>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QIcon;
class AccountDic;

namespace ModAccountTree {
struct Build;
}

// A name or unit box of the account editor: the symbols * ' , - . / ; [ \ ] = cannot be typed,
// Ctrl+V pastes nothing, and a right click empties the clipboard.
class AccountTextEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit AccountTextEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

namespace ModAccountWindows {

// Tree item data: the node's key, and the number of its picture (3 with children, 4 the selected
// one with children, 6 without).
inline constexpr int KeyRole = 0x0100;
inline constexpr int PictureRole = 0x0101;

// Fills the tree from a build; the items by key.
QHash<QString, QTreeWidgetItem*> FillTree(QTreeWidget* tree, const ModAccountTree::Build& build);
void SetPicture(QTreeWidgetItem* item, int picture);
int PictureOf(const QTreeWidgetItem* item);
QString CodeOf(const QTreeWidgetItem* item);
// Makes the item visible, selects and expands it.
void RevealItem(QTreeWidgetItem* item);

// Refills a flat list with the cache entries that match the text, hidden while it is refilled.
void FillCacheList(QTreeWidget* list, const AccountDic& dic, const QString& text);
// Puts a popup at the bottom right of the screen, 30 pixels above the bottom.
void PlaceBottomRight(QWidget* window);

// Tells the windows that keep account lists that the chart changed: the opening-balance sheets
// refresh when next shown, an open fixed-asset card refills its account lists.
void NotifyOtherWindows();

// The factories of the chart's windows and the set-opened preparation; called once at start.
void RegisterAll();

}  // namespace ModAccountWindows
