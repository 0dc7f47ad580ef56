/*
 * Shows the chart of accounts in one of two views, a tree narrowed by category tabs or a flat
 * table, and starts adding, changing and deleting from the view in use. The caption of
 * cmdViewChange is the only record of which view that is, so the operations branch on IsTreeShown
 * before they pick a code. The code goes to the account editor or to DeleteAccount, and the view
 * is then filled again from the data instead of being patched in place. RebuildTree empties the
 * tree before BindTreeView fills it, so item pointers taken earlier must not be used after it.
 */
#include "accounts/ui/frmAccountantInfo.h"

#include <tuple>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "widgets/ui/ChildCloseKeys.h"
#include "accounts/AccountCode.h"
#include "accounts/AccountDelete.h"
#include "accounts/AccountEntry.h"
#include "accounts/AccountTree.h"
#include "data/Recordset.h"
#include "accounts/ui/frmAccountantEdit.h"
#include "accounts/ui/AccountWidgets.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"

namespace {

// The button names the view it leads to, not the one on screen: kToGrid on it means the tree is
// showing. IsTreeShown compares the caption with this text, so the caption may change only
// together with the view.
const QString kToGrid = QStringLiteral("切换到表视图(&C)");
const QString kToTree = QStringLiteral("切换到树视图(&C)");

}  // namespace

frmAccountantInfo::frmAccountantInfo(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmAccountantInfo"));
  ModChildKeys::CloseOnF12(this);
  setWindowTitle(QStringLiteral("会计科目"));
  setWindowIcon(ModCommon::GetIcon());
  std::tie(Label1, Line1) = ModCommon::MakePageHeading(this, QStringLiteral("Label1"), QStringLiteral("科目管理"));

  TabStrip1 = new QTabBar(this);
  TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
  // One key per tab, matched by position with the captions built below. 全部 takes index 0, so
  // CategoryNames may give at most five names before keys is read past its end.
  const char* keys[] = {"qb", "zc", "fz", "qy", "cb", "sy"};
  QStringList captions{QStringLiteral("全部")};
  for (const QString& c : ModAccount::CategoryNames()) captions << c;
  for (int i = 0; i < captions.size(); ++i) {
    TabStrip1->addTab(captions.at(i));
    TabStrip1->setTabData(i, QString::fromLatin1(keys[i]));
  }
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setRootIsDecorated(true);
  // The filter sees keys before the focused child does, which is how Enter and the arrows can move
  // between tabs and tree or open the editor.
  TreeView1->installEventFilter(this);
  TabStrip1->installEventFilter(this);

  dgAccount = new QTableWidget(0, 7, this);
  dgAccount->setObjectName(QStringLiteral("dgAccount"));
  dgAccount->setHorizontalHeaderLabels({QStringLiteral("科目编号"), QStringLiteral("科目名称"), QStringLiteral("类型"),
                                        QStringLiteral("外币核算"), QStringLiteral("币种"), QStringLiteral("借贷"),
                                        QStringLiteral("计量单位")});
  dgAccount->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dgAccount->setSelectionBehavior(QAbstractItemView::SelectRows);
  dgAccount->setSelectionMode(QAbstractItemView::SingleSelection);
  dgAccount->verticalHeader()->hide();
  // The name takes the spare width; the other columns are as wide as what they hold.
  dgAccount->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  dgAccount->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  dgAccount->verticalHeader()->setDefaultSectionSize(dgAccount->fontMetrics().height() + 8);
  dgAccount->installEventFilter(this);
  // The window starts in the tree view, so the grid is hidden and disabled to agree with the
  // caption cmdViewChange gets below.
  dgAccount->hide();
  dgAccount->setEnabled(false);

  const auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  cmdAdd = button("cmdAdd", QStringLiteral("新增(F2)"));
  cmdUpdate = button("cmdUpdate", QStringLiteral("修改(&E)"));
  cmdDelete = button("cmdDelete", QStringLiteral("删除(F10)"));
  cmdViewChange = button("cmdViewChange", kToGrid);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Line1);
  layout->addWidget(TabStrip1);
  layout->addWidget(TreeView1, 1);
  layout->addWidget(dgAccount, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {cmdAdd, cmdUpdate, cmdDelete, cmdViewChange}) buttons->addWidget(b);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  connect(cmdAdd, &QPushButton::clicked, this, &frmAccountantInfo::Add);
  connect(cmdUpdate, &QPushButton::clicked, this, &frmAccountantInfo::Change);
  connect(cmdDelete, &QPushButton::clicked, this, &frmAccountantInfo::Delete);
  connect(cmdViewChange, &QPushButton::clicked, this, &frmAccountantInfo::cmdViewChange_Click);
  // Qt reports -1 for a click beside the tabs, hence the test. The signal comes from clicks and
  // not from setCurrentIndex, so SelectTab can set the index without calling itself again.
  connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0) SelectTab(index + 1);
  });
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnNodeClicked(item); });
  // An expansion cancels the remembered click, so OnTreeActivated then has to decide by the
  // expanded node's text and the picture.
  connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    lastExpandedText_ = item->text(0);
    nodeClicked_ = false;
  });
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { OnTreeActivated(); });
  connect(dgAccount, &QTableWidget::currentCellChanged, this, [this] { OnGridRowChanged(); });
  connect(dgAccount, &QTableWidget::cellDoubleClicked, this, [this] { Change(); });

  ModWindows::Register(this);
  TabStrip1->setCurrentIndex(0);
  BindTreeView(1, QString());
}

// The last account code and a loaded frmAccountSearch window do not outlast this window.
frmAccountantInfo::~frmAccountantInfo() {
  ModCommon::SetLastAccountCode(QString());
  if (QWidget* search = ModWindows::FindLoaded(QStringLiteral("frmAccountSearch"))) ModWindows::Unload(search);
}

bool frmAccountantInfo::IsTreeShown() const { return cmdViewChange->text() == kToGrid; }

// Tabs count from 1 while QTabBar counts from 0: index 0 is tab 1.
int frmAccountantInfo::SelectedTab() const { return TabStrip1->currentIndex() + 1; }

// The index has to be set first, because RebuildTree reads the tab back through SelectedTab.
void frmAccountantInfo::SelectTab(int tab) {
  TabStrip1->setCurrentIndex(tab - 1);
  RebuildTree(QString());
}

// Keeps the tree hidden while it is emptied and refilled, and shows it again only in the tree
// view, so a rebuild asked for while the grid is up does not uncover it.
void frmAccountantInfo::RebuildTree(const QString& code) {
  TreeView1->hide();
  TreeView1->clear();
  BindTreeView(SelectedTab(), code);
  if (IsTreeShown()) TreeView1->show();
}

void frmAccountantInfo::BindTreeView(int tab, const QString& code) {
  // Tab 1 or lower asks for category 0, the whole chart; tab 3 asks for category 2.
  const ModAccountTree::Build build = ModAccountTree::BuildTree(tab <= 1 ? 0 : tab - 1);
  const QHash<QString, QTreeWidgetItem*> items = ModAccountWindows::FillTree(TreeView1, build);
  // The tree has already been filled from the partial build at this point; only the revealing of
  // nodes is skipped after the message.
  if (!build.complete) {
    ModCommon::ShowInternalError(QStringLiteral("会计科目"));
    return;
  }
  // A QHash has no fixed order, so the node of the requested code is held until the loop ends.
  // Revealing it last lets it win over the node of expandedCode_.
  QTreeWidgetItem* remembered = nullptr;
  for (QTreeWidgetItem* item : items) {
    const QString itemCode = ModAccountWindows::CodeOf(item);
    if (!expandedCode_.isEmpty() && itemCode == expandedCode_) ModAccountWindows::RevealItem(item);
    if (!code.isEmpty() && itemCode == code) remembered = item;
  }
  if (remembered) ModAccountWindows::RevealItem(remembered);
}

// Reads the whole chart into the grid again. When the query fails, the rows already shown stay as
// they are.
void frmAccountantInfo::BindDataGrid() {
  const std::optional<Recordset> rs = ModAccountTree::ChartGridRows();
  if (!rs) {
    ModCommon::ShowInternalError();
    return;
  }
  // Refilling can move the current cell and fire currentCellChanged on half-filled rows. The
  // signals are therefore blocked, and OnGridRowChanged is called by hand at the end to bring
  // currentCode_ up to date.
  const QSignalBlocker block(dgAccount);
  dgAccount->setRowCount(rs->RecordCount());
  for (int row = 0; row < rs->RecordCount(); ++row) {
    for (int column = 0; column < 7; ++column)
      dgAccount->setItem(row, column, new QTableWidgetItem(rs->Value(row, column).ToString()));
  }
  dgAccount->resizeColumnsToContents();
  // Adds 24 pixels of air to the measured width, so 80 becomes 104. Column 1 is left out because
  // it stretches.
  for (int column = 0; column < 7; ++column) {
    if (column != 1) dgAccount->setColumnWidth(column, dgAccount->columnWidth(column) + 24);
  }
  if (rs->RecordCount() > 0 && dgAccount->currentRow() < 0) dgAccount->setCurrentCell(0, 0);
  OnGridRowChanged();
}

// Gives an empty string when there is no current row, which Qt reports as -1, or no item in it.
// Through OnGridRowChanged this empties currentCode_, and Change and Delete then do nothing in the
// grid view.
QString frmAccountantInfo::GridCode() const {
  const int row = dgAccount->currentRow();
  const QTableWidgetItem* item = row >= 0 ? dgAccount->item(row, 0) : nullptr;
  return item ? item->text() : QString();
}

void frmAccountantInfo::OnGridRowChanged() { currentCode_ = GridCode(); }

void frmAccountantInfo::RefreshData() {
  if (!IsTreeShown()) {
    BindDataGrid();
  } else {
    // With no code given, only the node of expandedCode_, if set and present, is revealed.
    RebuildTree(QString());
  }
}

// Counts what the tree holds now, not the accounts in the data: a tab without nodes gives false,
// and so does the grid view, where the tree has been cleared. Ask it only in the tree view.
bool frmAccountantInfo::HasAccounts() const {
  return TreeView1->topLevelItemCount() > 0;
}

// Gives the clicked node picture 4 if it has children and sets the other parents back to 3,
// leaving childless nodes alone. OnTreeActivated later reads picture 4 as the mark of the last
// clicked parent.
void frmAccountantInfo::OnNodeClicked(QTreeWidgetItem* item) {
  if (!item) return;
  currentCode_ = ModAccountWindows::CodeOf(item);
  QTreeWidgetItemIterator it(TreeView1);
  for (; *it; ++it) {
    if ((*it)->childCount() > 0) ModAccountWindows::SetPicture(*it, *it == item ? 4 : 3);
  }
  nodeClicked_ = true;
}

void frmAccountantInfo::OnTreeActivated() {
  QTreeWidgetItem* item = TreeView1->currentItem();
  if (!item) return;
  // Compares only the first four characters of the last expanded text: after a node starting
  // "1002" was expanded, the current node must contain "1002" and carry picture 4. Before any
  // expansion that text is empty, which every string contains, so the picture alone decides.
  const bool afterExpand = item->text(0).contains(lastExpandedText_.left(4)) && ModAccountWindows::PictureOf(item) == 4;
  if (afterExpand || nodeClicked_) Change();
}

void frmAccountantInfo::Add() {
  QString code;
  if (IsTreeShown()) {
    code = ModAccountWindows::CodeOf(TreeView1->currentItem());
  } else {
    code = currentCode_;
  }
  const QString result = frmAccountantEdit::Open(QStringLiteral("NEW"), code, QStringLiteral("新增会计科目"), window());
  // The editor returns the saved code, or the starting code when nothing was saved, so the rebuilt
  // tree reveals a sensible node after a cancel too.
  if (IsTreeShown()) {
    RebuildTree(result);
  } else {
    BindDataGrid();
  }
}

// Opens the editor on the selected account. A missing selection brings a message in the tree view
// but a silent return in the grid view. Focus goes back to the view afterwards, ready for the next
// key.
void frmAccountantInfo::Change() {
  QString code;
  if (IsTreeShown()) {
    if (!HasAccounts()) return;
    QTreeWidgetItem* item = TreeView1->currentItem();
    if (!item) {
      ModCommon::MsgBox(QStringLiteral("没有选择科目，请先选择 。"), Msg::Information, QStringLiteral("提示信息"));
      return;
    }
    code = ModAccountWindows::CodeOf(item);
  } else {
    if (currentCode_.isEmpty()) return;
    code = GridCode();
  }
  const QString result = frmAccountantEdit::Open(QStringLiteral("EDIT"), code, QStringLiteral("修改会计科目"), window());
  if (IsTreeShown()) {
    RebuildTree(result);
    TreeView1->setFocus();
  } else {
    BindDataGrid();
    dgAccount->setFocus();
  }
}

// Takes the code as a string before anything is deleted, since the rebuild destroys the item it
// came from. In the tree view currentCode_ is set here too, because moving through the tree by
// keyboard does not update it.
void frmAccountantInfo::Delete() {
  QString code;
  const bool grid = !IsTreeShown();
  if (grid) {
    if (currentCode_.isEmpty()) return;
    code = currentCode_;
  } else {
    if (!HasAccounts()) return;
    QTreeWidgetItem* item = TreeView1->currentItem();
    if (!item) {
      ModCommon::MsgBox(QStringLiteral("请先选择科目 。"), Msg::Information, QStringLiteral("提示信息"));
      return;
    }
    code = ModAccountWindows::CodeOf(item);
    currentCode_ = code;
  }
  if (ModAccount::DeleteAccount(code, grid) == ModAccount::DeleteResult::Deleted) {
    if (grid) {
      BindDataGrid();
    } else {
      // The deleted node can no longer be revealed, so its parent is remembered instead and
      // BindTreeView opens the tree there. The value stays set and also affects later rebuilds.
      expandedCode_ = ModAccount::GetParentCode(code);
      SelectTab(SelectedTab());
    }
    // Lets pending events, repaints among them, run before the other windows are notified.
    QCoreApplication::processEvents();
  }
  // Runs whether or not the account was deleted.
  ModAccountWindows::NotifyOtherWindows();
}

// Switches views, changing the caption first because it is the state IsTreeShown reads. Going back
// to the tree starts at 全部 whichever tab was open before. The view being left is disabled as well
// as hidden, and showEvent checks that when it places the focus.
void frmAccountantInfo::cmdViewChange_Click() {
  if (!IsTreeShown()) {
    cmdViewChange->setText(kToGrid);
    dgAccount->hide();
    dgAccount->setEnabled(false);
    TabStrip1->show();
    TabStrip1->setEnabled(true);
    TreeView1->show();
    TreeView1->setEnabled(true);
    TreeView1->clear();
    TabStrip1->setCurrentIndex(0);
    BindTreeView(1, QString());
    TabStrip1->setFocus();
  } else {
    cmdViewChange->setText(kToTree);
    dgAccount->show();
    dgAccount->setEnabled(true);
    TabStrip1->hide();
    TabStrip1->setEnabled(false);
    TreeView1->hide();
    TreeView1->setEnabled(false);
    TreeView1->clear();
    BindDataGrid();
    dgAccount->setFocus();
  }
}

void frmAccountantInfo::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F2) {
    Add();
    return;
  }
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F10) {
    Delete();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Returning true keeps the key from the child. F2 and F10 are passed to keyPressEvent from any of
// the three filtered widgets.
bool frmAccountantInfo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    if (plain && (key->key() == Qt::Key_F2 || key->key() == Qt::Key_F10)) {
      keyPressEvent(key);
      return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter, Up or Down leads from the tabs into the tree; Ctrl+Left or Ctrl+Right leads back,
    // since the plain arrows are needed for moving inside the tree.
    if (watched == TabStrip1 && (enter || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      TreeView1->setFocus();
      return true;
    }
    if (watched == TreeView1 && key->modifiers() == Qt::ControlModifier &&
        (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
      TabStrip1->setFocus();
      return true;
    }
    // Enter follows the same path as a double-click, including its test of the last click or
    // expansion.
    if (watched == TreeView1 && enter) {
      OnTreeActivated();
      return true;
    }
    if (watched == dgAccount && enter) {
      Change();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Sets the focus on the first show only, so showing the window again leaves the focus where the
// user had it.
void frmAccountantInfo::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!firstActivation_) return;
  firstActivation_ = false;
  if (dgAccount->isVisible() && dgAccount->isEnabled()) {
    dgAccount->setFocus();
  } else if (TreeView1->isEnabled()) {
    TreeView1->setFocus();
  }
}
