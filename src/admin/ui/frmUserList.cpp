/*
 * Shows the users in a read-only list under a search box and runs the search, add, edit and delete
 * actions on them. The fills go one way: LoadUsers reads the users into users_, ModUsers::Listed
 * filters them, and Fill writes the result into the grid. Edits go back from the hidden ID column
 * to the record in users_. After a saved edit or a delete that was not cancelled the search is run
 * again, so the list is read afresh. Build has to run before the other methods, because it creates
 * the widgets they use.
 */
#include "admin/ui/frmUserList.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

#include "admin/Users.h"
#include "admin/ui/frmUserEdit.h"
#include "widgets/TabManager.h"
#include "widgets/ui/frmLoading.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/NoPaste.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/UserList.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

const QString kCaption = QStringLiteral("权限管理");

}  // namespace

frmUserList::frmUserList(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmUserList"));
  setWindowTitle(kCaption);
  Build();
  bindData(0);
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

void frmUserList::Build() {
  std::tie(lblTitle, Line1) = ModCommon::MakePageHeading(this, QStringLiteral("lblTitle"), kCaption);
  Paper::Paint(this);

  const auto button = [](const char* name, const QString& caption, QWidget* parent) {
    auto* b = Paper::Named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    b->setMinimumWidth(ModCommon::TwipsToPixels(1300));
    return b;
  };

  fraSearch = Paper::Named(new QGroupBox(QStringLiteral("查询条件"), this), "fraSearch");
  Paper::Paint(fraSearch);
  txtUsrName = Paper::Named(new QLineEdit(fraSearch), "txtUsrName");
  ModCommon::LimitTyping(txtUsrName, ModUsers::kNameMax);
  cmbUsrAuth = Paper::Named(new QComboBox(fraSearch), "cmbUsrAuth");
  // The index of the chosen entry is passed on as the role number, so the entries have to stand in
  // role order, with the one for no filter first.
  cmbUsrAuth->addItems(ModUsers::RoleItems());
  cmdSearch = button("cmdSearch", QStringLiteral("查询(&F)"), fraSearch);
  cmdClear = button("cmdClear", QStringLiteral("取消查询(&C)"), fraSearch);
  auto* search = new QGridLayout(fraSearch);
  search->setContentsMargins(12, 10, 12, 10);
  search->setHorizontalSpacing(8);
  search->setVerticalSpacing(8);
  const auto label = [this](const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), fraSearch);
    Paper::Paint(l);
    return l;
  };
  search->addWidget(label("用户姓名："), 0, 0);
  search->addWidget(txtUsrName, 0, 1);
  search->addWidget(cmdSearch, 0, 2);
  search->addWidget(label("用户权限："), 1, 0);
  search->addWidget(cmbUsrAuth, 1, 1);
  search->addWidget(cmdClear, 1, 2);
  search->setColumnStretch(1, 1);

  fraResult = Paper::Named(new QGroupBox(QStringLiteral("结果列表"), this), "fraResult");
  Paper::Paint(fraResult);
  fpSpreadUser = Paper::Named(new SpreadGrid(fraResult), "fpSpreadUser");
  fpSpreadUser->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  // Nothing is typed into the list, so nothing can be pasted into it either.
  ModCommon::RefusePaste(fpSpreadUser);
  (new QVBoxLayout(fraResult))->addWidget(fpSpreadUser);
  GridModel& grid = fpSpreadUser->Model();
  // The ID column is the last one, so its number is also the column count; a column added behind
  // it has to change this.
  grid.SetColumnCount(kColId);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("用户姓名"), QStringLiteral("用户权限"), QStringLiteral("用户说明"),
                          QStringLiteral("用户ID")});
  grid.SetColumnWidth(kColName, 16);
  grid.SetColumnWidth(kColAuth, 12);
  grid.SetColumnWidth(kColDesc, 40);
  // Hidden but filled: cmdUpdate_Click and cmdDelete_Click identify the user by this cell, as row
  // numbers need not match positions in users_ once the list is filtered.
  grid.SetColumnHidden(kColId, true);

  cmdAdd = button("cmdAdd", QStringLiteral("新增(F2)"), this);
  cmdUpdate = button("cmdUpdate", QStringLiteral("修改(&E)"), this);
  cmdDelete = button("cmdDelete", QStringLiteral("删除(F4)"), this);
  cmdExit = button("cmdExit", QStringLiteral("关闭(F12)"), this);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addStretch(1);
  for (QPushButton* b : {cmdAdd, cmdUpdate, cmdDelete, cmdExit}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 10);
  layout->setSpacing(8);
  layout->addWidget(lblTitle, 0, Qt::AlignLeft);
  layout->addWidget(Line1);
  layout->addWidget(fraSearch);
  layout->addWidget(fraResult, 1);
  layout->addLayout(buttons);
  setMinimumSize(ModCommon::TwipsToPixels(8000), ModCommon::TwipsToPixels(6000));

  connect(cmdSearch, &QPushButton::clicked, this, &frmUserList::cmdSearch_Click);
  connect(cmdClear, &QPushButton::clicked, this, &frmUserList::cmdClear_Click);
  connect(cmdAdd, &QPushButton::clicked, this, &frmUserList::cmdAdd_Click);
  connect(cmdUpdate, &QPushButton::clicked, this, &frmUserList::cmdUpdate_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmUserList::cmdDelete_Click);
  connect(cmdExit, &QPushButton::clicked, this, [this] { ModWindows::Unload(this); });
  // Data rows count from 1; a double click reported for a lower row belongs to no user and opens
  // nothing.
  connect(fpSpreadUser, &SpreadGrid::cellDoubleClicked, this, [this](int row, int) {
    if (row >= 1) cmdUpdate_Click();
  });

  // The filter goes on the window and on the children that exist now, so this stays after the last
  // widget is created. A widget added later would miss the Enter and function key handling.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

bool frmUserList::LoadUsers() {
  // A user table that cannot be read lists nobody, and says why.
  std::optional<std::vector<ClsUser>> users = ModUser::GetUsersOrTell(QStringLiteral("不能列出用户"));
  // After a failed read users_ is emptied, not left at the old content, so the list and the
  // records behind it stay in step.
  users_ = users ? std::move(*users) : std::vector<ClsUser>();
  return users.has_value();
}

void frmUserList::Fill(const std::vector<ClsUser>& users) {
  GridModel& grid = fpSpreadUser->Model();
  grid.SetRowCount(0);
  grid.SetRowCount(static_cast<int>(users.size()));
  int row = 1;
  for (const ClsUser& user : users) {
    grid.SetText(row, kColName, user.UserName);
    grid.SetText(row, kColAuth, ModUsers::GetAuthName(user.UserAuth));
    grid.SetText(row, kColDesc, user.UserDesc);
    grid.SetText(row, kColId, user.UserID);
    ++row;
  }
  grid.SetLocked(Grid::CellRange::All(), true);
  // The first user becomes current after a fill, not the one selected before. An empty list has no
  // cell to select, and ActiveText then yields empty text.
  if (grid.RowCount() > 0) fpSpreadUser->SetCurrentCell(1, kColName);
}

// `auth` does not filter: the list is filled with no name and role 0 whatever it is. It only
// decides whether the role box is reset.
void frmUserList::bindData(int auth) {
  LoadUsers();
  Fill(ModUsers::Listed(users_, QString(), 0));
  if (auth == 0) cmbUsrAuth->setCurrentIndex(0);
}

void frmUserList::bindSearchData(const QString& name, int auth) {
  const bool read = LoadUsers();
  Fill(ModUsers::Listed(users_, name, auth));
  // An unread list has been said already; "no result" would belie it.
  if (read && fpSpreadUser->Model().RowCount() == 0) {
    // A short note rather than a box to answer; it goes by itself.
    frmLoading::ShowMessage(QStringLiteral("查询无结果....."));
    // The timer is tied to the application, not to this window, so the call still runs if the
    // window is destroyed within that second.
    QTimer::singleShot(1000, qApp, [] { ModCommon::UnloadForms(QStringLiteral("frmLoading")); });
  }
}

// Reads the boxes as they stand now, so a refresh after an edit also applies search text typed
// since the last search.
void frmUserList::cmdSearch_Click() { bindSearchData(txtUsrName->text(), cmbUsrAuth->currentIndex()); }

void frmUserList::cmdClear_Click() {
  txtUsrName->clear();
  cmbUsrAuth->setCurrentIndex(0);
  bindData(0);
  fpSpreadUser->setFocus();
}

QString frmUserList::ActiveText(int col) const {
  const GridModel& grid = fpSpreadUser->Model();
  const int row = fpSpreadUser->CurrentRow();
  if (row < 1 || row > grid.RowCount()) return QString();
  return grid.Text(row, col);
}

void frmUserList::OpenEditor(const QString& mode, const QString& caption, ClsUser& record) {
  frmUserEdit editor(this);
  editor.SetMode(mode);
  editor.setWindowTitle(caption);
  const int result = editor.ShowForm(record);
  ModWindows::Unregister(&editor);
  // On the edit path `record` is an element of users_, which this refresh replaces, so `record`
  // must not be used after it.
  if (result == QDialog::Accepted) cmdSearch_Click();
}

void frmUserList::cmdAdd_Click() {
  ClsUser user;
  OpenEditor(QStringLiteral("NEW"), QStringLiteral("新增用户"), user);
}

void frmUserList::cmdUpdate_Click() {
  const QString id = ActiveText(kColId).trimmed();
  if (!ModUsers::CanModify(ActiveText(kColName), id)) return;
  const auto selected =
      std::find_if(users_.begin(), users_.end(), [&id](const ClsUser& user) { return user.UserID == id; });
  if (selected == users_.end()) {
    ModCommon::ShowMsg(QStringLiteral("没有用户信息!"), Msg::OKOnly + Msg::Exclamation);
    return;
  }
  OpenEditor(QStringLiteral("EDIT"), QStringLiteral("修改用户"), *selected);
}

void frmUserList::cmdDelete_Click() {
  const QString id = ActiveText(kColId).trimmed();
  if (!ModUsers::CanDelete(ActiveText(kColName), id)) return;
  // A failed delete refreshes all the same: the list then shows what is stored.
  if (ModUsers::DeleteUser(id) != ModUsers::DeleteResult::Cancelled) cmdSearch_Click();
}

bool frmUserList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Claiming the override makes Qt deliver the key as an ordinary key press, handled below,
    // rather than matching it to a shortcut elsewhere in the program.
    if (ModDialogKeys::ClaimPlainKeys(static_cast<QKeyEvent*>(event), {Qt::Key_F2, Qt::Key_F4, Qt::Key_F12})) {
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (ModCommon::IsPlainKey(key)) {
      switch (key->key()) {
        // A child window shares the main window's key preview, so it moves the focus on itself.
        case Qt::Key_Return:
        case Qt::Key_Enter:
          // Enter presses the button that receives it and from other widgets moves the focus on,
          // so a user can go through the search boxes without Tab.
          if (auto* pressed = qobject_cast<QPushButton*>(watched)) {
            pressed->click();
          } else {
            focusNextChild();
          }
          return true;
        case Qt::Key_F2: cmdAdd->click(); return true;
        case Qt::Key_F4: cmdDelete->click(); return true;
        case Qt::Key_F12: cmdExit->click(); return true;
        default: break;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmUserList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (ModCommon::HasMaximizedChild(objectName()) || isMinimized()) return;
  ModCommon::KeepMinSize(this, Line1, false);
}

void frmUserList::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The tab is looked up by the window title, so the two have to stay equal. As a child, this
  // window can be normal while the main window around it is minimised, so both are tested.
  ModWindows::WatchActivation(this, [this] {
    if (!isMinimized() && !window()->isMinimized()) ModTabManager::ActivateTab(windowTitle(), false);
  });
}
