#pragma once

#include <QDialog>
#include <QString>

#include "masterdata/ProjectEntry.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class RestrictedEdit;

// "新增项目" / "修改项目": adds a project under a parent of level 1 or 2, or renames one ("EDIT").
// The opener sets Mode (and for "EDIT" the project's id) before the load, and IsPSM after it when
// the picker opens it. A save that went through is signalled with the saved id; the dialog then
// closes. The checks and the save are the core's.
class frmProjectEdit : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)
  Q_PROPERTY(QString ProjectId READ ProjectId WRITE SetProjectId)
  Q_PROPERTY(bool IsPSM READ IsPSM WRITE SetIsPSM)

 public:
  explicit frmProjectEdit(QWidget* parent = nullptr);

  const QString& Mode() const { return mode_; }
  void SetMode(const QString& mode) { mode_ = mode; }
  const QString& ProjectId() const { return projectId_; }
  void SetProjectId(const QString& id) { projectId_ = id; }
  // Opened from the picker; cleared by every load.
  bool IsPSM() const { return isPSM_; }
  void SetIsPSM(bool fromPicker) { isPSM_ = fromPicker; }

  // Fills the parent list and, for "EDIT", the project; runs once, at the latest when shown.
  Q_INVOKABLE void Load();
  ProjectEntry Entry() const;
  // 保存(F3).
  void Save();
  // The id box and the parent list, which a rename leaves alone.
  void LockIdAndParent();

 Q_SIGNALS:
  void saved(const QString& id);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString mode_;
  QString projectId_;
  bool isPSM_ = false;
  bool loaded_ = false;

  QGroupBox* frmEdit = nullptr;
  QLabel* lblPrjId = nullptr;
  RestrictedEdit* txtPrjId = nullptr;
  QLabel* lblPrjName = nullptr;
  RestrictedEdit* txtPrjName = nullptr;
  QLabel* lblPrjParent = nullptr;
  QComboBox* cmbPrjParent = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;
};
