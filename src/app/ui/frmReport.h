#pragma once

#include <QWidget>
#include <array>

class ClickLabel;
class QLabel;

namespace Statements {
enum class HubReport;
}

// "报表分析": the picture page of the reports, a child window of the main window. Its nine names
// open the way to the three statements (through the statement chooser), the auxiliary balance
// report and the five analyses (through their query dialogs), each after the checks it needs.
class frmReport : public QWidget {
  Q_OBJECT

 public:
  explicit frmReport(QWidget* parent = nullptr);
  ~frmReport() override;

  // The page became the active child window.
  Q_INVOKABLE void OnActivated();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void EnableLabels();
  void OnLabel(Statements::HubReport report);
  void OpenChooser(Statements::HubReport report);
  void OpenAnalysis(Statements::HubReport report);

  QLabel* imgReport_ = nullptr;
  std::array<ClickLabel*, 9> labels_{};
  bool activated_ = false;
};
