/*
 * Runs a modal dialog that hands back one project chosen from a tree. Both ways of choosing end in
 * Take, which reads the project by its node's id into chosen_ and accepts the dialog; Cancel
 * empties chosen_, and ShowForm returns that field once exec comes back. Adding a project opens
 * the editor on top, and its saved signal refills the tree through Form_Load. Key presses in the
 * tree reach eventFilter first, so Enter, F2 and Esc are dealt with before the tree sees them.
 */
#include "masterdata/ui/frmProjectSelect.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accountsets/ui/WrapInfoForm.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "masterdata/ModProject.h"
#include "masterdata/ProjectTree.h"
#include "masterdata/ui/frmProjectEdit.h"
#include "masterdata/ui/ProjectTreeView.h"
#include "masterdata/ui/ItemWidgets.h"

frmProjectSelect::frmProjectSelect(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmProjectSelect"));
  setWindowTitle(QStringLiteral("项目选择"));
  ModCommon::MakeFixedDialog(this);
  PaintDialog(this);

  fraPrjList = new QGroupBox(QStringLiteral("项目列表"), this);
  fraPrjList->setObjectName(QStringLiteral("fraPrjList"));
  tvwProject = new QTreeWidget(fraPrjList);
  tvwProject->setObjectName(QStringLiteral("tvwProject"));
  tvwProject->setHeaderHidden(true);
  tvwProject->setMinimumSize(360, 300);
  ModProjectTreeView::KeepSelectionVisible(tvwProject);
  auto* list = new QVBoxLayout(fraPrjList);
  list->addWidget(tvwProject);

  btnAdd = ModItemWindows::MakeButton(this, "btnAdd", QStringLiteral("新增(F2)"));
  cmdSend = ModItemWindows::MakeButton(this, "cmdSend", QStringLiteral("确定(&N)"));
  cmdCancel = ModItemWindows::MakeButton(this, "cmdCancel", QStringLiteral("取消(ESC)"));
  // Enter pressed in the tree does not reach this default button, because eventFilter turns it
  // into PickLeaf.
  cmdSend->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraPrjList, 1);
  layout->addLayout(ModItemWindows::ButtonRow({btnAdd}, {cmdSend, cmdCancel}));

  connect(btnAdd, &QPushButton::clicked, this, &frmProjectSelect::Add);
  connect(cmdSend, &QPushButton::clicked, this, &frmProjectSelect::Send);
  connect(cmdCancel, &QPushButton::clicked, this, &frmProjectSelect::Cancel);
  // A double-click on a project with sub-projects only opens or closes it.
  connect(tvwProject, &QTreeWidget::itemDoubleClicked, this, [this] { PickLeaf(); });
  tvwProject->installEventFilter(this);
  ModWindows::Register(this);
  Form_Load();
}

void frmProjectSelect::Form_Load() {
  if (!ModProjectTreeView::Fill(tvwProject, ModProjectTree::BuildTree())) {
    ModCommon::ShowInternalError();
    return;
  }
  // Every project in sight, so that typing an id finds it at any level.
  tvwProject->expandAll();
  // Qt keeps the current item apart from the selection, so both are cleared: Send and PickLeaf
  // read the current item, while the selection is what shows as highlighted.
  tvwProject->setCurrentItem(nullptr);
  tvwProject->clearSelection();
  ModColor::SetFormColor(this);
}

std::optional<ClsProject> frmProjectSelect::ShowForm(QWidget* parent) {
  // The picker lives on the stack, so the choice is copied out before it is destroyed. It is empty
  // unless Take ran.
  frmProjectSelect picker(parent);
  picker.exec();
  return picker.Chosen();
}

void frmProjectSelect::Take(QTreeWidgetItem* item) {
  chosen_ = ModProject::GetProject(ModProjectTreeView::IdOf(item));
  accept();
}

void frmProjectSelect::Send() {
  if (tvwProject->topLevelItemCount() == 0) return;
  tvwProject->setFocus();
  QTreeWidgetItem* item = tvwProject->currentItem();
  if (!item) return;
  Take(item);
}

void frmProjectSelect::PickLeaf() {
  QTreeWidgetItem* item = tvwProject->currentItem();
  // A project with two sub-projects stops here, and so does an empty tree. Send has no such check
  // on children.
  if (tvwProject->topLevelItemCount() == 0 || !item || item->childCount() > 0) return;
  Take(item);
}

void frmProjectSelect::Cancel() {
  chosen_.reset();
  reject();
}

void frmProjectSelect::Add() {
  frmProjectEdit editor(this);
  editor.SetMode(QStringLiteral("NEW"));
  // Load reads the mode and clears IsPSM, so the mode has to be set before it and IsPSM after it.
  editor.Load();
  editor.setWindowTitle(QStringLiteral("新增项目"));
  editor.SetIsPSM(true);
  connect(&editor, &frmProjectEdit::saved, this, &frmProjectSelect::Form_Load);
  editor.exec();
}

void frmProjectSelect::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
    Add();
    return;
  }
  // Handled here so that Esc goes through Cancel and empties chosen_; QDialog itself would only
  // reject.
  if (event->key() == Qt::Key_Escape) {
    Cancel();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool frmProjectSelect::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tvwProject && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      PickLeaf();
      return true;
    }
    if (key->key() == Qt::Key_F2 || key->key() == Qt::Key_Escape) {
      keyPressEvent(key);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
