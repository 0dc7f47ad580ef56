#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QLabel;

// "账套信息": the open set's home page. Shows the entrusting unit's facts, opens the parameter
// viewer and the entrusting-unit sheet, switches to another set, and opens the master-data lists
// with F1 to F8.
class frmAccountWrapInfo : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString DBName READ DBName WRITE SetDBName)

 public:
  explicit frmAccountWrapInfo(QWidget* parent = nullptr);

  QString DBName() const { return dbName_; }
  void SetDBName(const QString& name) { dbName_ = name; }

  // Called by the parameter editor after it saved; the page shows nothing it changes.
  Q_INVOKABLE void RefreshData() {}
  // Refills the unit's facts from the open year file.
  Q_INVOKABLE void ShowCorInfo();

  // The window each function key opens; "" for keys that open nothing.
  static QString WindowForKey(int key);

 Q_SIGNALS:
  // "账 套 管 理": the host lets the user choose another set and rebuilds the main window on it.
  void switchSetRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::array<QLabel*, 16> values_{};
  QString dbName_;
};
