#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QTreeWidget;

// "键盘精灵" of explanations: the explanations the open set's voucher lines use, most used first;
// the user takes a listed one or the text typed.
class frmSummaryInput : public QDialog {
  Q_OBJECT

 public:
  explicit frmSummaryInput(QWidget* parent = nullptr);

  // Reloads the list after a saved voucher; always false.
  bool GetSummaryData();
  void DataBind(const QString& text);
  QString ShowForm(const QString& text);
  const QString& Result() const { return result_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Finish(const QString& result);

  QStringList explanations_;
  QString result_;
  bool justLoaded_ = true;
  QLineEdit* txtSummary = nullptr;
  QTreeWidget* tvSummary = nullptr;
};
