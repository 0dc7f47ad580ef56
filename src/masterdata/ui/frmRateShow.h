#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class RestrictedEdit;

// "汇率信息": the currencies of the open set with their rates, searched by code, name and day;
// added and changed through the currency editor, deleted while no account carries them.
class frmRateShow : public QWidget {
  Q_OBJECT

 public:
  explicit frmRateShow(QWidget* parent = nullptr);

  // Lists the currencies whose code and name contain the texts and whose date is the day; empty
  // texts and an invalid date narrow nothing.
  void bindData(const QString& code, const QString& name, const QDate& date);
  // 查询(&F): the criteria on screen, the day of the date picker included.
  void cmdSearch_Click();
  // 取消查询(&C): every currency.
  void cmdClear_Click();

  // Set by the editor whenever the user asks to save: from then on every activation searches again.
  bool IsChang() const { return isChang_; }
  void SetIsChang(bool changed) { isChang_ = changed; }
  // RAT_Serial of the grid's current row; "" when there is none.
  const QString& SelectedSerial() const { return serial_; }

  void Add();     // 新增(F2)
  void Change();  // 修改(&E)
  void Delete();  // 删除(F4)

  Q_INVOKABLE void OnActivated();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowCurrentRow();
  void Edit(bool fromButton);

  QString serial_;
  bool isChang_ = false;
  bool firstActivation_ = true;

  QLabel* lblTitle = nullptr;
  QFrame* Line1 = nullptr;
  QFrame* Picture2 = nullptr;
  QGroupBox* fraSearch = nullptr;
  QLabel* lblRatCode = nullptr;
  RestrictedEdit* txtRatCode = nullptr;
  QLabel* lblRatType = nullptr;
  RestrictedEdit* txtRatType = nullptr;
  QLabel* lblRatDate = nullptr;
  QDateEdit* DTRate = nullptr;
  QPushButton* cmdSearch = nullptr;
  QPushButton* cmdClear = nullptr;
  QGroupBox* fraResult = nullptr;
  QTableWidget* dgRate = nullptr;
  QFrame* picCommand = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdDelete = nullptr;
};
