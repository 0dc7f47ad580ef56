#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "entry/ClsSummary.h"

class ItemListModel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;

// "模板选择": the voucher editor's template picker. The list narrows at every keystroke in the two
// filter boxes; a template is taken by a double click, a second click on the selected row, Enter
// from anywhere or 确定(&N), and comes back with its account rows. 新增(F2) creates one on the spot
// through the voucher template editor (opened by name). 取消(ESC) takes nothing.
class frmSummarySelect : public QDialog {
  Q_OBJECT

 public:
  explicit frmSummarySelect(QWidget* parent = nullptr);

  // Shows the picker modally over the parent (else the main window): the chosen template, or
  // nothing when the user cancels or the template cannot be loaded (after the message).
  static std::optional<clsSummary> ShowForm(QWidget* parent = nullptr);

  // The templates whose id and content contain the texts, in id order.
  void dgDataBind(const QString& id, const QString& content);
  // The choice so far: set when a template was taken.
  const std::optional<clsSummary>& Chosen() const { return chosen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool Key(const QKeyEvent* key);
  void Refilter();
  void Remember();
  void Clicked(const QModelIndex& index);
  void Submit();  // 确定(&N)
  void AddNew();  // 新增(F2)
  void Cancel();  // 取消(ESC)
  // Loads the template, makes it the result and closes; nothing for an empty or unknown id.
  void Choose(const QString& id);
  QString CurrentRowId() const;

  QLineEdit* txtSmr_Id = nullptr;
  QLineEdit* txtSmr_Content = nullptr;
  QTableView* dgSummary = nullptr;
  ItemListModel* model_ = nullptr;
  QPushButton* cmdNew = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  std::optional<clsSummary> chosen_;
  QString rememberedId_;
  int lastClickRow_ = -1;
  bool closing_ = false;
  bool firstActivation_ = true;
};
