#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <array>
#include <map>

class ClickLabel;
class QLabel;

// "账务处理": the picture page of the bookkeeping cycle. Its flow labels open the steps of the month
// (voucher entry, review, query, posting, transfers, adjustment, carry-forward, month close), its
// book labels the query dialogs of the books; a month calendar stands beside them. It also offers
// posting of the current period (YN).
class frmBook : public QWidget {
  Q_OBJECT

 public:
  explicit frmBook(QWidget* parent = nullptr);
  ~frmBook() override;

  // Enables the labels for the current user's role, the windows that exist and the year: the
  // year-end steps stay off while period 12 is closed.
  void SetMenu();
  // Posts the current period; true when no voucher of it is left unreviewed.
  bool YN();
  // The last day of the current period as the voucher entry last prepared it; "" until then.
  QString initialDate;

  // The month the calendar shows (its first day).
  QDate DisplayedMonth() const { return shown_; }
  void ShowMonth(const QDate& month);

  // After the month-close window: the labels of the year-end steps (自动转账, 结转损益, 期末调汇)
  // follow the close or reopen of period 12.
  Q_INVOKABLE void RefreshYearEndLabels();

  // The page became the active child window.
  Q_INVOKABLE void OnActivated();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFlow(QWidget* canvas);
  void BuildStrip(QWidget* canvas);
  void ApplyLabelStates();
  void OnLabel(const QString& name);
  void EnterVoucher();

  std::map<QString, ClickLabel*> labels_;
  std::array<QLabel*, 37> lblDays_{};
  std::array<QLabel*, 6> imgMonth_{};
  QLabel* strCurDate_ = nullptr;
  QLabel* Imgbook_ = nullptr;
  QLabel* picRight_ = nullptr;
  QLabel* picRightTop_ = nullptr;
  QLabel* picRightBottom_ = nullptr;
  QDate shown_;
};
