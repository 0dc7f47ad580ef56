#pragma once

#include <QDialog>
#include <QString>

#include "opening/ItemOpenings.h"

class QLabel;
class QPushButton;
class SpreadGrid;

// "核算项目余额": the opening balances of one leaf account typed per auxiliary item, modal over
// the opening sheet. It writes only the account's per-item rows; on closing it hands the opening
// sheet the first dimension's subtotal and whether every dimension agrees (itemsClosed), and the
// sheet fills or clears its row.
class frmCheckAccountBalance : public QDialog {
  Q_OBJECT
  // Set by the opener before the window shows: the account and its side ("借" or "贷").
  Q_PROPERTY(QString CurAcc_NO MEMBER accCode_)
  Q_PROPERTY(QString DebitOrCredit MEMBER side_)

 public:
  explicit frmCheckAccountBalance(QWidget* parent = nullptr);
  ~frmCheckAccountBalance() override;

  // 保存(F3): every item row at the opening period, or none ("保存数据出错!").
  bool cmdSave_Click();
  bool IsSaved() const { return saved_; }

 Q_SIGNALS:
  void itemsClosed(const Opening::ItemsOutcome& outcome);

 public Q_SLOTS:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Load();
  bool DebitSide() const;
  void OnEdit(int row, int col, const QString* typed);
  void MoveHighlight(int newRow);

  QLabel* lblAccount_ = nullptr;
  SpreadGrid* spdCheckAccountBalance_ = nullptr;
  QPushButton* cmdSave_ = nullptr;
  QPushButton* cmdClose_ = nullptr;

  QString accCode_;
  QString side_;
  int period_ = 0;
  bool loaded_ = false;
  bool saved_ = true;
  bool readFailed_ = false;  // the items could not be read: the window hands nothing back
  std::vector<Opening::ItemLine> loadedLines_;  // the items as the window opened with them
  bool closing_ = false;
  int highlighted_ = 0;
};
