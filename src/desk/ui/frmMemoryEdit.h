#pragma once

#include <QDialog>
#include <QString>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The memo editor: "NEW" adds a memo of the logged-on user, "Modify" changes the memo whose key it
// was given, "Show" (any other mode) shows that memo read-only and writes nothing. A modeless
// top-level window; one at a time.
class frmMemoryEdit : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)

 public:
  explicit frmMemoryEdit(QWidget* parent = nullptr);

  // The opening every caller follows: mode, memo key (empty for "NEW"), caption, then the editor
  // fills its boxes by its mode and shows. An editor already open takes the new memo and is
  // filled again. nullptr when the program has no memo editor.
  static frmMemoryEdit* Open(const QString& mode, const QString& key, const QString& caption);

  QString Mode() const { return mode_; }
  void SetMode(const QString& mode) { mode_ = mode; }
  void GetMemoryID(const QString& key) { memoryId_ = key; }
  QString MemoryID() const { return memoryId_; }

  // Fills the boxes by the mode.
  void InitForm();
  // Enables (disables) the date, the days, the time, the content, 取消 and 保存.
  void SetTrue();
  void SetFalse();
  // Writes the time box's normalised form of `text` into it (ModMemory::CheckTimeRight).
  void CheckTimeRight(const QString& text);

  // 保存(F3): the memo written, the list refreshed and the editor closed; a refusal keeps it open
  // with the focus in the box to mend. Nothing is written in "Show" mode.
  void cmdSave_Click();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void LoadMemory();
  void SetInputsEnabled(bool enabled);
  bool IsShowMode() const;
  // The content box holds at most ModMemory::kContentMax characters, whatever is typed or pasted.
  void KeepContentLength();

  QString mode_;
  QString memoryId_;
  // Until the editor's first activation after an opening, which puts the keys in its date.
  bool firstActivation_ = true;

  QGroupBox* fraEdit = nullptr;
  QDateEdit* DTPickerRat = nullptr;
  QLineEdit* txtDays = nullptr;
  QLineEdit* MaskTime = nullptr;
  QGroupBox* fraContent = nullptr;
  QPlainTextEdit* txtContent = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;
};
