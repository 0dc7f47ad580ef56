#pragma once

#include "entry/ui/EntryListFrame.h"

class QLineEdit;

// "凭证模板": the voucher templates of the open set, narrowed by id and content on 查询, added and
// changed through the voucher template editor (frmSummaryEdit, opened by name; without it 新增 and
// 修改 are disabled) and deleted with their account rows after a question.
class frmSummaryInfo : public EntryListFrame {
  Q_OBJECT

 public:
  explicit frmSummaryInfo(QWidget* parent = nullptr);

  // 查询(&F): the list under the filters as they stand (trimmed). The editor runs it after a save.
  Q_INVOKABLE void cmdSelect_Click();
  // The templates whose id and content contain the texts, in id order.
  void dgDataBind(const QString& id, const QString& content);

 protected:
  void Query() override { cmdSelect_Click(); }
  void ClearQuery() override;
  void AddNew() override;
  void Modify() override;
  void Delete() override;
  void OpenCurrent() override { Modify(); }
  void showEvent(QShowEvent* event) override;

 private:
  bool HasEditor() const;
  // Shows the editor modally; after a save the list is queried again with the saved template current.
  void RunEditor(bool isNew);

  QLineEdit* txtSmr_Id = nullptr;
  QLineEdit* txtSmr_Content = nullptr;
};
