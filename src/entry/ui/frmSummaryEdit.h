#pragma once

#include <QDialog>
#include <QString>

#include "entry/SummaryRowSet.h"

class QLabel;
class QLineEdit;
class QPushButton;
class SpreadGrid;
class TemplateTextBox;
struct GridKeyEvent;

// "新增模板" / "修改模板": one voucher template, its id, its content and its accounts with their
// default amounts. Accounts come from the account picker (double click, F7); amounts are typed.
// The rows and their edits live in the core's row set until 保存 writes them in one transaction;
// a failed save keeps the window and everything in it. The opener sets Mode ("NEW", "EDIT",
// "select") and SendId before showing it; exec() answers Accepted when a save committed.
class frmSummaryEdit : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)
  Q_PROPERTY(QString SendId READ SendId WRITE SetSendId)
  Q_PROPERTY(QString SavedId READ SavedId)

 public:
  explicit frmSummaryEdit(QWidget* parent = nullptr);

  // The key filter of template texts and of the voucher editor's grid: true for "%" and "'".
  static bool IsSpecialChar(int keyAscii);

  const QString& Mode() const { return mode_; }
  void SetMode(const QString& mode) { mode_ = mode; }
  const QString& SendId() const { return sendId_; }
  void SetSendId(const QString& id) { sendId_ = id; }
  // The id of the template last saved in this window; "" when none was.
  const QString& SavedId() const { return savedId_; }

  // Fills the window for its mode; runs once, at the latest when it is first shown.
  Q_INVOKABLE void Load();
  // Shows the template's stored rows and the blank row; every unsaved edit is dropped. Rows that
  // cannot be read are told, and the grid keeps what it showed.
  void dataList(const QString& id);
  // No row holds an account.
  bool CheckKM() const;

  // 保存(F3): true when the template was stored.
  bool Save();
  // 删除(F4) on the current row.
  void DeleteRow();
  // 关闭(F12), Esc.
  void Cancel();

  SpreadGrid* Grid() const { return dgAccount; }
  const SummaryRowSet& Rows() const { return rows_; }
  // Unsaved work: a changed cell, a placed account or a changed content.
  bool IsModified() const;

  void reject() override;

 Q_SIGNALS:
  // A template was stored: lists of templates are out of date.
  void saved(const QString& id);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();
  void ConnectGrid();
  void ShowRows(int currentRow);
  void UpdateDeleteButton();
  bool IsNewMode() const;
  QString TemplateId() const;
  // The checks before the window goes in "EDIT" mode; false keeps it open (also when a save it
  // ran has closed it already).
  bool MayClose(const QString& emptyContentText);
  void Finish();

  // Grid events.
  void OnCellChanged(int row, int col);
  void OnKeyDown(GridKeyEvent* key);
  void OnFocusGained();
  void PickAccount();
  void PickAccountByF7();
  // The picked account into the blank row, the cursor after it.
  void PlacePicked(const QString& code, const QString& name);
  bool HasVisibleCurrentRow() const;
  void CommitOpenEditor();

  QString mode_;
  QString sendId_;
  QString savedId_;
  QString loadedContent_;
  bool loaded_ = false;
  bool finishing_ = false;
  SummaryRowSet rows_;

  QLabel* lblSmr_Id = nullptr;
  QLineEdit* txtSmr_Id = nullptr;
  QLabel* lblSmr_Conent = nullptr;
  TemplateTextBox* txtSmr_Content = nullptr;
  SpreadGrid* dgAccount = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdCancel = nullptr;
};
