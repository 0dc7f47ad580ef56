/*
 * Shows the project tree as a page with buttons and keys for adding, renaming and deleting. Adding
 * and renaming run in a modal frmProjectEdit, whose saved signal carries the id to AfterSave; that
 * stores it in expandedCode_ and rebuilds the tree, so that bindData can reveal the project again.
 * Deleting takes another path and removes the node in place, without a rebuild. Key presses in the
 * tree pass through eventFilter first, which sends plain F2 and F4 to keyPressEvent and Enter to
 * Edit.
 */
#include "masterdata/ui/frmProjectShow.h"

#include <tuple>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "widgets/ui/ChildCloseKeys.h"
#include "accounts/ui/AccountWidgets.h"
#include "accountsets/ui/WrapInfoForm.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "masterdata/ProjectDelete.h"
#include "masterdata/ProjectTree.h"
#include "masterdata/ui/frmProjectEdit.h"
#include "masterdata/ui/ProjectTreeView.h"
#include "masterdata/ui/ItemWidgets.h"

frmProjectShow::frmProjectShow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmProjectShow"));
  ModChildKeys::CloseOnF12(this);
  setWindowTitle(QStringLiteral("项目信息"));
  setWindowIcon(ModCommon::GetIcon());
  std::tie(lblTitle, Line1) = ModCommon::MakePageHeading(this, QStringLiteral("lblTitle"), QStringLiteral("项目信息"));
  Picture2 = new QFrame(this);
  Picture2->setObjectName(QStringLiteral("Picture2"));

  fraPrjList = new QGroupBox(QStringLiteral("项目列表"), Picture2);
  fraPrjList->setObjectName(QStringLiteral("fraPrjList"));
  tvwProject = new QTreeWidget(fraPrjList);
  tvwProject->setObjectName(QStringLiteral("tvwProject"));
  tvwProject->setHeaderHidden(true);
  tvwProject->setRootIsDecorated(true);
  ModProjectTreeView::KeepSelectionVisible(tvwProject);
  auto* list = new QVBoxLayout(fraPrjList);
  list->addWidget(tvwProject);

  picCommand = new QFrame(Picture2);
  picCommand->setObjectName(QStringLiteral("picCommand"));
  cmdAdd = ModItemWindows::MakeButton(picCommand, "cmdAdd", QStringLiteral("新增(F2)"));
  cmdUpdate = ModItemWindows::MakeButton(picCommand, "cmdUpdate", QStringLiteral("修改(&E)"));
  cmdDelete = ModItemWindows::MakeButton(picCommand, "cmdDelete", QStringLiteral("删除(F4)"));
  QHBoxLayout* commands = ModItemWindows::ButtonRow({cmdAdd, cmdUpdate, cmdDelete}, {});
  commands->setContentsMargins(0, 0, 0, 0);
  picCommand->setLayout(commands);

  for (QWidget* w : std::initializer_list<QWidget*>{Picture2, fraPrjList, picCommand}) PaintDialog(w);
  auto* inner = new QVBoxLayout(Picture2);
  inner->addWidget(fraPrjList, 1);
  inner->addWidget(picCommand);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblTitle, 0, Qt::AlignLeft);
  layout->addWidget(Line1);
  layout->addWidget(Picture2, 1);

  connect(cmdAdd, &QPushButton::clicked, this, &frmProjectShow::Add);
  connect(cmdUpdate, &QPushButton::clicked, this, &frmProjectShow::Change);
  connect(cmdDelete, &QPushButton::clicked, this, &frmProjectShow::Delete);
  connect(tvwProject, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ModProjectTreeView::MarkClicked(tvwProject, item); });
  // A double-click on a project with sub-projects only opens or closes it.
  connect(tvwProject, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item && item->childCount() == 0) Edit();
  });
  tvwProject->installEventFilter(this);

  ModWindows::Register(this);
  // bindData compares node ids with this field, so it is emptied before the first fill, when no
  // project has been saved yet.
  expandedCode_.clear();
  bindData();
  firstActivation_ = true;
  ModColor::SetFormColor(this);
}

void frmProjectShow::bindData() {
  if (!ModProjectTreeView::Fill(tvwProject, ModProjectTree::BuildTree())) {
    ModCommon::ShowInternalError();
    return;
  }
  // The iterator walks the nodes of all levels, so a sub-project is found as well as a top one:
  // after a save of id 0102 the node with that id is revealed. If no id matches, the tree stays as
  // Fill left it.
  for (QTreeWidgetItemIterator it(tvwProject); *it; ++it) {
    if (ModProjectTreeView::IdOf(*it) == expandedCode_) ModAccountWindows::RevealItem(*it);
  }
}

// Gives null for an empty tree, since topLevelItem(0) is null then. Edit and Delete check the node
// count before they rely on it.
QTreeWidgetItem* frmProjectShow::SelectedItem() const {
  if (QTreeWidgetItem* item = tvwProject->currentItem()) return item;
  // The tree always has a selected node once it has nodes: the first one.
  return tvwProject->topLevelItem(0);
}

QString frmProjectShow::SelectedId() const { return ModProjectTreeView::IdOf(SelectedItem()); }

void frmProjectShow::AfterSave(const QString& id) {
  // The id must be stored before the rebuild, because bindData looks for it. This runs while exec
  // of the editor is still on the stack.
  expandedCode_ = id;
  bindData();
}

void frmProjectShow::Add() {
  frmProjectEdit editor(window());
  editor.SetMode(QStringLiteral("NEW"));
  // Load runs only once, so this early call has already filled the editor when exec shows it.
  editor.Load();
  editor.setWindowTitle(QStringLiteral("新增项目"));
  connect(&editor, &frmProjectEdit::saved, this, &frmProjectShow::AfterSave);
  editor.exec();
}

void frmProjectShow::Change() {
  if (tvwProject->topLevelItemCount() == 0) return;
  // Moves the focus off the button, so that the tree has it again once the editor closes.
  tvwProject->setFocus();
  Edit();
}

// Reached from the button, from Enter and from a double-click. Only the double-click leaves out
// projects with sub-projects; Enter on such a project opens it for renaming.
void frmProjectShow::Edit() {
  if (tvwProject->topLevelItemCount() == 0) return;
  frmProjectEdit editor(window());
  editor.SetMode(QStringLiteral("EDIT"));
  // The mode and the id have to be in place before Load, which reads them to fill in the project.
  editor.SetProjectId(SelectedId());
  editor.Load();
  editor.setWindowTitle(QStringLiteral("修改项目"));
  editor.LockIdAndParent();
  connect(&editor, &frmProjectEdit::saved, this, &frmProjectShow::AfterSave);
  editor.exec();
}

void frmProjectShow::Delete() {
  tvwProject->setFocus();
  if (tvwProject->topLevelItemCount() == 0) return;
  QTreeWidgetItem* item = SelectedItem();
  const ModProjectDelete::Result result =
      ModProjectDelete::DeleteProject(ModProjectTreeView::IdOf(item), item->childCount() > 0);
  // Deleting a QTreeWidgetItem also takes it out of its tree, so no rebuild is needed. The pointer
  // is dead afterwards and must not be used below this line.
  if (result == ModProjectDelete::Result::Deleted) delete item;
  // Once asked, whatever the answer: a parent whose last sub-project went shows as a leaf.
  if (result != ModProjectDelete::Result::Refused) ModProjectTreeView::RefreshPictures(tvwProject);
}

void frmProjectShow::OnActivated() {
  // An activation while minimized does not use up the first one, so the tree still gets the focus
  // when the window is next activated unminimized.
  if (isMinimized()) return;
  if (!firstActivation_) return;
  firstActivation_ = false;
  if (tvwProject->isEnabled() && tvwProject->isVisible()) tvwProject->setFocus();
}

void frmProjectShow::keyPressEvent(QKeyEvent* event) {
  if (ModCommon::IsPlainKey(event) && event->key() == Qt::Key_F2) {
    Add();
    return;
  }
  if (ModCommon::IsPlainKey(event) && event->key() == Qt::Key_F4) {
    Delete();
    return;
  }
  // Qt's default handler ignores the key, which lets it travel on to the parent widget.
  QWidget::keyPressEvent(event);
}

bool frmProjectShow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tvwProject && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // F2 is also the edit key of Qt's item views, so it is taken here before the tree can act on
    // it. Returning true ends the event, and the action runs once.
    if (ModCommon::IsPlainKey(key) && (key->key() == Qt::Key_F2 || key->key() == Qt::Key_F4)) {
      keyPressEvent(key);
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Edit();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
