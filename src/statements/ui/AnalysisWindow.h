#pragma once

#include "books/ui/BookWindow.h"
#include "statements/Analyses.h"

// One analysis (应收账款分析表, 应付账款分析表, 营业费用分析表, 管理费用分析表, 财务费用分析表) of the
// query it was opened with, computed once while it loads; the window goes by its analysis's name
// (frmAccountReceivable ...), so there is one window per analysis.
class AnalysisWindow : public BookWindow {
  Q_OBJECT
  Q_PROPERTY(QString Range READ Range)
  Q_PROPERTY(QString ACCJC READ ACCJC)
  Q_PROPERTY(bool Display READ Display)

 public:
  explicit AnalysisWindow(const Analyses::Query& query, QWidget* parent = nullptr);

  const Analyses::Query& Query() const { return query_; }
  QString Range() const { return QString::number(query_.Range); }
  QString ACCJC() const { return QString::number(query_.Level); }
  bool Display() const { return query_.Display; }

 protected:
  void SetupGrid(GridModel& grid) const override;
  bool Fill(GridModel& grid) override;
  QStringList ExportHeader() const override;
  QString PrintHeader() const override;
  Margins PrintMargins() const override;
  std::function<void()> HandBack() const override;

 private:
  Analyses::Query query_;
};
