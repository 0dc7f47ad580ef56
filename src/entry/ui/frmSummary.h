#pragma once

#include "entry/ui/EntryListFrame.h"

class QComboBox;
class QLineEdit;

// "简易模板": the simple templates of the open set, filtered by a part of their content and by
// voucher type; adds and modifies them through the template editor and deletes them. After every
// change the open simple-entry windows reload their templates.
class frmSummary : public EntryListFrame {
  Q_OBJECT

 public:
  explicit frmSummary(QWidget* parent = nullptr);

  // Reloads the list for a part of the content and a position in the type filter (-1 for none).
  void dgDataBind(const QString& content, int typeIndex);

 protected:
  void Query() override;       // the filters as they stand
  void ClearQuery() override;  // filters emptied, "全部"
  void AddNew() override;
  void Modify() override;
  void Delete() override;
  void OpenCurrent() override { Modify(); }

 private:
  void FillTypes();
  // The list queried again and the simple-entry windows told, after a template changed.
  void AfterChange();
  // Shows the editor modally over the main window.
  void OpenEditor(bool isNew);

  QLineEdit* txtSmr_Content = nullptr;
  QComboBox* cmbBillType = nullptr;
};
