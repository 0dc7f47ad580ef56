#pragma once

#include <QWidget>
#include <vector>

#include "data/User.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SpreadGrid;

// "权限管理": the shown users with their roles and descriptions, filtered by a part of the name and
// a role; users are added and changed in the user editor and deleted here. The users named after
// the roles, and the logged-on user, are protected.
class frmUserList : public QWidget {
  Q_OBJECT

 public:
  explicit frmUserList(QWidget* parent = nullptr);

  // Columns of the list, from 1.
  static constexpr int kColName = 1;
  static constexpr int kColAuth = 2;
  static constexpr int kColDesc = 3;
  static constexpr int kColId = 4;

  // Refills the list from the search text and role in force (the refresh after every change).
  void cmdSearch_Click();
  // Every shown user; the role box goes back to 请选择．．． when `auth` is 0.
  void bindData(int auth);
  // The shown users whose name contains `name` (as typed) and whose role is `auth` (0: any).
  void bindSearchData(const QString& name, int auth);
  void cmdClear_Click();
  void cmdAdd_Click();
  void cmdUpdate_Click();
  void cmdDelete_Click();

  SpreadGrid* Grid() const { return fpSpreadUser; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  void Fill(const std::vector<ClsUser>& users);
  bool LoadUsers();
  // Column `col` of the current row; "" when the list is empty.
  QString ActiveText(int col) const;
  // The editor on `record`; the list is refreshed after a save.
  void OpenEditor(const QString& mode, const QString& caption, ClsUser& record);

  // The users of the last fill; the editor changes the selected one in place.
  std::vector<ClsUser> users_;

  QLabel* lblTitle = nullptr;
  QFrame* Line1 = nullptr;
  QGroupBox* fraSearch = nullptr;
  QLineEdit* txtUsrName = nullptr;
  QComboBox* cmbUsrAuth = nullptr;
  QPushButton* cmdSearch = nullptr;
  QPushButton* cmdClear = nullptr;
  QGroupBox* fraResult = nullptr;
  SpreadGrid* fpSpreadUser = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdExit = nullptr;
};
