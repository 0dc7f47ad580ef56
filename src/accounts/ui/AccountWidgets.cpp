/*
 * Gives the account windows a restricted line edit and shared helpers that fill, mark and reveal
 * the items of their tree widgets. Items carry a key under KeyRole and a picture number under
 * PictureRole, both in column 0; FillTree and FillCacheList write them, CodeOf and PictureOf read
 * them back. A key is an account code plus one trailing character, so windows go through CodeOf
 * before they look an account up. RegisterAll ties window names to factories, and
 * NotifyOtherWindows reaches loaded windows by name without needing their classes.
 */
#include "accounts/ui/AccountWidgets.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

#include "accounts/AccountSetup.h"
#include "accounts/AccountTree.h"
#include "accounts/LeafAccountCache.h"
#include "accounts/ui/frmAccountInput.h"
#include "accounts/ui/frmAccountSearch.h"
#include "accounts/ui/frmAccountantInfo.h"
#include "accounts/ui/frmSummaryInput.h"
#include "widgets/KeyFilters.h"
#include "widgets/ui/WindowRegistry.h"

AccountTextEdit::AccountTextEdit(QWidget* parent) : QLineEdit(parent) { setContextMenuPolicy(Qt::NoContextMenu); }

void AccountTextEdit::keyPressEvent(QKeyEvent* event) {
  // Shift+Insert is tested on its own because not every platform counts it among its paste keys.
  if (event->matches(QKeySequence::Paste) ||
      (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier)) {
    event->accept();
    return;
  }
  const QString text = event->text();
  // KeyNoSymbol is asked about single ASCII characters, and its 0 swallows the key. Keys without
  // text and non-ASCII characters go straight to QLineEdit.
  if (text.size() == 1 && text.at(0).unicode() < 128 && ModCommon::KeyNoSymbol(text.at(0).unicode()) == 0) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void AccountTextEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) QApplication::clipboard()->clear();
  QLineEdit::mousePressEvent(event);
}

namespace ModAccountWindows {

void SetPicture(QTreeWidgetItem* item, int picture) {
  item->setData(0, PictureRole, picture);
  const QStyle* style = QApplication::style();
  // Any number other than 6 and 4 gets the closed folder, so 3 needs no case of its own.
  const QStyle::StandardPixmap pixmap = picture == 6   ? QStyle::SP_FileIcon
                                        : picture == 4 ? QStyle::SP_DirOpenIcon
                                                       : QStyle::SP_DirClosedIcon;
  item->setIcon(0, style->standardIcon(pixmap));
}

int PictureOf(const QTreeWidgetItem* item) { return item ? item->data(0, PictureRole).toInt() : 0; }

// Cuts the trailing character off the key: "1001a" gives "1001". A null item gives an empty
// string, so callers may pass currentItem() unchecked.
QString CodeOf(const QTreeWidgetItem* item) {
  if (!item) return QString();
  const QString key = item->data(0, KeyRole).toString();
  return key.chopped(key.isEmpty() ? 0 : 1);
}

// Parents must come before their children in build.nodes, since a node whose parent key is not yet
// in items lands at the top level. Items are added to whatever the tree holds, so the caller
// clears it first.
QHash<QString, QTreeWidgetItem*> FillTree(QTreeWidget* tree, const ModAccountTree::Build& build) {
  QHash<QString, QTreeWidgetItem*> items;
  for (const ModAccountTree::Node& node : build.nodes) {
    QTreeWidgetItem* parent = node.parentKey.isEmpty() ? nullptr : items.value(node.parentKey);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, node.text);
    item->setData(0, KeyRole, node.key);
    items.insert(node.key, item);
  }
  // The picture depends on the child count, which is final once all nodes are placed. An
  // incomplete build leaves its items without pictures.
  if (build.complete) {
    for (QTreeWidgetItem* item : std::as_const(items)) SetPicture(item, item->childCount() > 0 ? 3 : 6);
  }
  return items;
}

void RevealItem(QTreeWidgetItem* item) {
  if (!item) return;
  for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
  if (QTreeWidget* tree = item->treeWidget()) {
    tree->setCurrentItem(item);
    tree->scrollToItem(item);
  }
  item->setSelected(true);
  item->setExpanded(true);
}

// The items are all top-level, so topLevelItemCount() is the number of matches; the windows use it
// to tell a single match from several.
void FillCacheList(QTreeWidget* list, const AccountDic& dic, const QString& text) {
  list->hide();
  list->clear();
  for (const AccountDic::Entry& entry : ModAccountCache::Filter(dic, text)) {
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, ModAccountCache::DisplayText(entry));
    item->setData(0, KeyRole, entry.key);
    SetPicture(item, 6);
  }
  list->show();
}

void PlaceBottomRight(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  window->adjustSize();
  // QRect::right() and bottom() lie one pixel inside the edge, hence the + 1. On a 1920 x 1080
  // screen at 0,0 a 400 x 300 window goes to x = 1919 + 1 - 400 = 1520 and y = 1079 + 1 - 300 - 30
  // = 750.
  window->move(area.right() + 1 - window->frameGeometry().width(),
               area.bottom() + 1 - window->frameGeometry().height() - 30);
}

void NotifyOtherWindows() {
  if (QWidget* opening = ModWindows::FindLoaded(QStringLiteral("frmInitialData")))
    opening->setProperty("NeedRefresh", true);
  // The call goes by name through the meta-object, so getComboAccountItem has to stay a slot or
  // Q_INVOKABLE there; a rename would show up at run time, not when compiling.
  if (QWidget* card = ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")))
    QMetaObject::invokeMethod(card, "getComboAccountItem");
}

void RegisterAll() {
  ModAccountSetup::InstallOpenedHandler();
  ModWindows::RegisterFactory(QStringLiteral("frmAccountantInfo"),
                              [](QWidget* parent) { return new frmAccountantInfo(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmAccountInput"),
                              [](QWidget* parent) { return new frmAccountInput(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmAccountSearch"),
                              [](QWidget* parent) { return new frmAccountSearch(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSummaryInput"),
                              [](QWidget* parent) { return new frmSummaryInput(parent); });
}

}  // namespace ModAccountWindows
