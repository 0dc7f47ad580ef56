#pragma once

#include <QString>

#include "books/ui/BookQueryDialog.h"
#include "statements/Analyses.h"

// "应收账款分析表查询条件" and its four sisters: one closed period, the deepest code level and
// "金额为零不显示" for the analysis its Mode names. 确定(&N) opens that analysis in place of an open
// one; with a Mode that is none of the five it does nothing.
class frmAccountReceivableSearch : public BookQueryDialog {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)

 public:
  explicit frmAccountReceivableSearch(QWidget* parent = nullptr);

  QString Mode() const { return mode_; }
  void SetMode(const QString& mode) { mode_ = mode; }

  Analyses::Query Query() const;
  // The choices an analysis was opened with: its mode, caption, period, level and check box. A
  // period or level no longer offered leaves that list's choice as it is.
  void Restore(const Analyses::Query& query);

 protected:
  bool Check() override;
  BookWindow* MakeBook() override;
  QWidget* FirstControl() const override;

 private:
  QComboBox* ComboRange = nullptr;
  QString mode_;
};
