#pragma once

#include <QWidget>
#include <map>

class ClickLabel;
class QLabel;

// "初始设置": the page through which a set under preparation is readied: the chart (科目管理),
// the currencies (汇率管理), the opening balances (初始余额, the main window's popup of 手工录入,
// 导入 and 删除初始余额) and the end of initialisation, which starts the set.
class frmInitial : public QWidget {
  Q_OBJECT

 public:
  explicit frmInitial(QWidget* parent = nullptr);
  ~frmInitial() override;

  // The four words follow the user's role (and the windows they open).
  void SetMenu();
  // 结束初始化: the checks, then the set is started; the page closes and frmBook comes to the front.
  // True when the set was started.
  bool EndInitialisation();

  Q_INVOKABLE void OnActivated();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void OnLabel(const QString& name);
  void ShowBalancePopup();

  QLabel* imgInit_ = nullptr;
  std::map<QString, ClickLabel*> labels_;
  ClickLabel* lblWrap_ = nullptr;
};
