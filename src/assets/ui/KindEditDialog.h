#pragma once

#include <QDialog>
#include <QString>

#include "assets/CommonKind.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The edit dialog of one asset code list: a name, given and not another entry's, and for the
// categories the residual rate and useful life a new card takes over. The opener sets Coll, then
// Kind, then the caption, and shows it modally; 保存(F3) writes the entry and closes, 取消(ESC)
// leaves everything as it was. A save the database refused keeps the dialog open.
class KindEditDialog : public QDialog {
  Q_OBJECT

 public:
  // The entries of the list, for the duplicate-name check.
  void SetColl(const ModCommonKind::KindList& coll) { coll_ = coll; }
  const ModCommonKind::KindList& Coll() const { return coll_; }
  // The entry edited: a new one (ID 0, empty name) or a stored one. Read by the load.
  void SetKind(const ClsCommonKind& kind) { kind_ = kind; }
  // After a save, the entry as stored (a new entry's ID included).
  const ClsCommonKind& Kind() const { return kind_; }
  bool Saved() const { return saved_; }

  // Fills the boxes from Kind; runs once, at the latest when the dialog is first shown.
  Q_INVOKABLE void Load();
  // The checks with their messages; the box at fault takes the focus where the check says so.
  bool CheckData();
  bool IsKND_NameExist() const;
  // 保存(F3).
  void Save();

 protected:
  struct Form {
    const char* name;      // the form's name
    QString caption;
    int index;             // the list the dialog writes
    const char* nameBox;   // the name box's control name
    bool category;         // with the rate and life boxes
    bool pastes;           // false: the name box takes no paste at all
  };
  KindEditDialog(const Form& form, QWidget* parent);

  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SaveByKey();

  Form form_;
  ModCommonKind::KindList coll_;
  ClsCommonKind kind_;
  bool loaded_ = false;
  bool saved_ = false;

  QLabel* lblName = nullptr;
  QLineEdit* nameBox_ = nullptr;
  QLabel* lblCZL = nullptr;
  QLineEdit* txtGDZCTypeCZL = nullptr;
  QLabel* lblUseYear = nullptr;
  QLineEdit* txtGDZCTypeUseYear = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;
};

// 固定资产类别: name, residual rate in percent and useful life in years.
class frmGDZCTypeEdit : public KindEditDialog {
  Q_OBJECT
 public:
  explicit frmGDZCTypeEdit(QWidget* parent = nullptr);
};

// 固定资产增加方式: the name only; its name box takes no paste.
class frmGDZCAddTypeEdit : public KindEditDialog {
  Q_OBJECT
 public:
  explicit frmGDZCAddTypeEdit(QWidget* parent = nullptr);
};

// 使用状况.
class frmGDZCUseTypeEdit : public KindEditDialog {
  Q_OBJECT
 public:
  explicit frmGDZCUseTypeEdit(QWidget* parent = nullptr);
};

// 固定资产减少方式.
class frmGDZCCutTypeEdit : public KindEditDialog {
  Q_OBJECT
 public:
  explicit frmGDZCCutTypeEdit(QWidget* parent = nullptr);
};

namespace ModKindEdit {

// The edit dialog of a list (2-5); nullptr for another number.
KindEditDialog* Make(int index, QWidget* parent);

}  // namespace ModKindEdit
