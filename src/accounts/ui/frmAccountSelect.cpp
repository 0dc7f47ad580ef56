/*
 * Lets the user pick a leaf account from the chart's tree. A tab click goes to SelectTab, which
 * empties the tree and has dataList build it for that category and the searchtype_ filter;
 * dataList also keeps in read_ and hasAccounts_ how the build went. Submit, a double click and
 * Enter in the tree ask EmptyTreeRefused first and pass on just childless items to Accept, which
 * sets chosen_ and closes the dialog. After a save the editor opened by New finds this window by
 * name and makes it show the new account.
 */
#include "accounts/ui/frmAccountSelect.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accounts/AccountCode.h"
#include "accounts/AccountLookups.h"
#include "accounts/AccountTree.h"
#include "accounts/ui/frmAccountantEdit.h"
#include "accounts/ui/AccountWidgets.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/ui/WrapInfoForm.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"

namespace {

void Exclaim(const QString& text, const QString& caption) { ModCommon::MsgBox(text, Msg::Exclamation, caption); }

}  // namespace

frmAccountSelect::frmAccountSelect(int searchtype, QWidget* parent) : QDialog(parent), searchtype_(searchtype) {
  setObjectName(QStringLiteral("frmAccountSelect"));
  setWindowTitle(QStringLiteral("科目选择"));
  ModCommon::MakeFixedDialog(this);
  PaintDialog(this);
  TabStrip1 = new QTabBar(this);
  TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
  QStringList captions{QStringLiteral("全部")};
  QStringList keys{QStringLiteral("qb"), QStringLiteral("zc"), QStringLiteral("fz"), QStringLiteral("qy"),
                   QStringLiteral("cb"), QStringLiteral("sy")};
  for (const QString& c : ModAccount::CategoryNames()) captions << c;
  // captions and keys run in parallel by index, so the extra tab goes in at 3 in both, and the
  // tabs behind it move up by one.
  if (ModAccountWrap::AccountWrap().GetKJZD() == 1) {
    captions.insert(3, QStringLiteral("共同"));
    keys.insert(3, QStringLiteral("gt"));
  }
  // keys.at(i) is read for each caption, so CategoryNames() may give no more than five names, one
  // for each key after "qb".
  for (int i = 0; i < captions.size(); ++i) {
    TabStrip1->addTab(captions.at(i));
    TabStrip1->setTabData(i, keys.at(i));
  }
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setMinimumSize(420, 360);
  TreeView1->installEventFilter(this);
  TabStrip1->installEventFilter(this);
  cmdNew = new QPushButton(QStringLiteral("新增(F2)"), this);
  cmdNew->setObjectName(QStringLiteral("cmdNew"));
  cmdSubmit = new QPushButton(QStringLiteral("确定(&N)"), this);
  cmdSubmit->setObjectName(QStringLiteral("cmdSubmit"));
  cmdCancel = new QPushButton(QStringLiteral("取消(ESC)"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {cmdNew, cmdSubmit, cmdCancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabStrip1);
  layout->addWidget(TreeView1, 1);
  layout->addLayout(buttons);

  connect(cmdNew, &QPushButton::clicked, this, &frmAccountSelect::New);
  connect(cmdSubmit, &QPushButton::clicked, this, &frmAccountSelect::Submit);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // tabBarClicked comes from the mouse, not from setCurrentIndex, so SelectTab can set the tab
  // without filling the tree twice. The index is -1 for a click beside the tabs; tab numbers count
  // from 1.
  connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0) SelectTab(index + 1);
  });
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (EmptyTreeRefused()) return;
    if (item && item->childCount() == 0) Accept(item);
  });
  ModWindows::Register(this);
  // The tree is still empty and the first tab is current, so the fill needs no SelectTab.
  dataList(1, searchtype_);
}

std::optional<ClsAccount> frmAccountSelect::ShowForm(int searchtype, QWidget* parent) {
  frmAccountSelect picker(searchtype, parent);
  picker.exec();
  return picker.chosen_;
}

void frmAccountSelect::SelectTab(int tab) {
  TabStrip1->setCurrentIndex(tab - 1);
  TreeView1->hide();
  // Must come before dataList, because FillTree adds to what the tree already holds.
  TreeView1->clear();
  dataList(tab, searchtype_);
  TreeView1->show();
}

void frmAccountSelect::dataList(int tab, int filter) {
  // Tab 1 asks for category 0, which is the whole chart, and tab 3 for category 2.
  const ModAccountTree::Build build = ModAccountTree::BuildTree(tab <= 1 ? 0 : tab - 1, filter);
  // Both flags are set before the early returns below, since EmptyTreeRefused relies on them after
  // a failed build too.
  hasAccounts_ = build.hasAccounts;
  read_ = build.read;
  const QHash<QString, QTreeWidgetItem*> items = ModAccountWindows::FillTree(TreeView1, build);
  if (!build.read) {
    ModCommon::ShowInternalError(QStringLiteral("会计科目"));
    return;
  }
  if (!build.complete) {
    ModCommon::ShowMsg(QStringLiteral("科目树无法建立：上级科目不在同一类别中。"));
    return;
  }
  // expandedCode_ is not cleared here, so later fills that contain the account reveal it again.
  for (QTreeWidgetItem* item : items) {
    if (!expandedCode_.isEmpty() && ModAccountWindows::CodeOf(item) == expandedCode_)
      ModAccountWindows::RevealItem(item);
  }
}

// True means the user has been told why nothing can be picked and the caller must stop. The checks
// go from the widest cause to the narrowest: chart not read, chart without accounts, current tab
// without accounts.
bool frmAccountSelect::EmptyTreeRefused() {
  // A chart that could not be read says nothing of its accounts: read again, it tells why.
  if (!read_) {
    // The answer is true even if this read succeeds: SelectTab has deleted the old items, so the
    // item a double click passed in no longer exists.
    SelectTab(TabStrip1->currentIndex() + 1);
    return true;
  }
  if (!hasAccounts_) {
    Exclaim(QStringLiteral("没有会计科目,请先添加 。"), QStringLiteral("提示信息"));
    return true;
  }
  if (TreeView1->topLevelItemCount() == 0) {
    Exclaim(TabStrip1->tabText(TabStrip1->currentIndex()) + QStringLiteral("下没有科目,请先添加 。"),
            QStringLiteral("提示信息"));
    return true;
  }
  return false;
}

void frmAccountSelect::Submit() {
  if (EmptyTreeRefused()) return;
  QTreeWidgetItem* item = TreeView1->currentItem();
  // An item can be current without being selected, so both are checked.
  if (!item || !item->isSelected()) {
    Exclaim(QStringLiteral("请选择科目 。"), QStringLiteral("错误提示"));
    return;
  }
  if (item->childCount() > 0) {
    Exclaim(QStringLiteral("请选择子级科目 。"), QStringLiteral("错误提示"));
    return;
  }
  Accept(item);
}

// When the lookup fails the dialog stays open with an error, so a dialog accepted here has chosen_
// set.
void frmAccountSelect::Accept(QTreeWidgetItem* item) {
  const std::optional<ClsAccount> account = ModAccount::GetAccount(ModAccountWindows::CodeOf(item));
  if (!account) {
    ModCommon::ShowInternalError();
    return;
  }
  chosen_ = account;
  accept();
}

// The returned code is not needed: in "select" mode the editor's AfterSave itself calls
// SetExpandedCode and SelectTab on this window. Without a current item the editor starts with an
// empty code.
void frmAccountSelect::New() {
  frmAccountantEdit::Open(QStringLiteral("select"), ModAccountWindows::CodeOf(TreeView1->currentItem()),
                          QStringLiteral("新增会计科目"), this);
}

void frmAccountSelect::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Insert) {
    New();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  // An Enter that no child used stops here instead of going to QDialog's default-button handling.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

bool frmAccountSelect::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == TreeView1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      // Enter on an account with children does nothing, whereas Submit tells the user to choose a
      // child.
      if (!EmptyTreeRefused() && TreeView1->currentItem() && TreeView1->currentItem()->childCount() == 0)
        Accept(TreeView1->currentItem());
      return true;
    }
    if (watched == TabStrip1 && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      TreeView1->setFocus();
      return true;
    }
    // Ctrl is required because the plain arrows collapse and expand the tree's branches.
    if (watched == TreeView1 && key->modifiers() == Qt::ControlModifier &&
        (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
      TabStrip1->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
