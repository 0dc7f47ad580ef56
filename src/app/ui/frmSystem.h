#pragma once

#include <QWidget>
#include <array>

class ClickLabel;
class QLabel;

// "系统管理": the picture page of system management, a child window of the main window with
// clickable labels for the user list, backup and restore, and the program upgrade.
class frmSystem : public QWidget {
  Q_OBJECT

 public:
  explicit frmSystem(QWidget* parent = nullptr);
  ~frmSystem() override;

  // Enables the labels for the current user (权限管理 is not for roles 2 and 3) and for the
  // windows that exist.
  void SetMenu();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void OnUser();
  void OnBackupRestore();
  void OnUpgrade();

  QLabel* imgSystem_;
  std::array<ClickLabel*, 3> labels_{};
};
