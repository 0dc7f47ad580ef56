#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;
class SpreadGrid;

// "初始数据录入-往来": the frame of a window for one current account's opening items: the account,
// its balance side and its currency as texts, a header and a hidden grid. Nothing fills them: the
// items are entered on the opening-balance window's 往来初始化 sheet, and no menu opens this one.
class frmInitialCustomer : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QVariant AccCode READ AccCode WRITE SetAccCode)
  Q_PROPERTY(QVariant JD READ JD WRITE SetJD)
  Q_PROPERTY(QVariant BZ READ BZ WRITE SetBZ)

 public:
  explicit frmInitialCustomer(QWidget* parent = nullptr);
  ~frmInitialCustomer() override;

  // Each is kept as the text of whatever value it was given.
  QString AccCode() const { return accCode_; }
  void SetAccCode(const QVariant& value) { accCode_ = value.toString(); }
  QString JD() const { return jd_; }
  void SetJD(const QVariant& value) { jd_ = value.toString(); }
  QString BZ() const { return bz_; }
  void SetBZ(const QVariant& value) { bz_ = value.toString(); }

 private:
  QString accCode_;
  QString jd_;
  QString bz_;
};
