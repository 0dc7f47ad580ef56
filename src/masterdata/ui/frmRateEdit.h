#pragma once

#include <QDialog>
#include <QString>

#include "masterdata/RateEntry.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RestrictedEdit;

// "新增汇率" / "修改汇率": adds a currency with its name, date and rate, or changes the name, date
// and rate of one ("EDIT"). Mode and SendId are set before the load, which reads them; the checks
// and the save are the core's. Every save the user asks for is signalled, and a save that went
// through as well; the dialog then closes.
class frmRateEdit : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)
  Q_PROPERTY(QString SendId READ SendId WRITE SetSendId)

 public:
  explicit frmRateEdit(QWidget* parent = nullptr);

  const QString& Mode() const { return mode_; }
  void SetMode(const QString& mode) { mode_ = mode; }
  const QString& SendId() const { return sendId_; }
  void SetSendId(const QString& serial) { sendId_ = serial; }

  // Fills the boxes for the mode; runs once, at the latest when the dialog is first shown.
  Q_INVOKABLE void Load();
  // The entry as the boxes hold it.
  RateEntry Entry() const;
  // 保存(F3).
  void Save();
  bool Saved() const { return saved_; }

  // Opens the dialog modally over `parent` as every opener does: mode and serial, the caption,
  // the serial box (and for "EDIT" the code box) disabled. The currency list, when it is open,
  // hears of the save. True when a save went through.
  static bool Open(const QString& mode, const QString& sendId, const QString& caption, QWidget* parent);

 Q_SIGNALS:
  void saveRequested();
  void saved();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FocusOn(ModRateEntry::Field field);

  QString mode_;
  QString sendId_;
  bool loaded_ = false;
  bool saved_ = false;

  QGroupBox* frmEdit = nullptr;
  QLabel* lblRatCode = nullptr;
  RestrictedEdit* txtRatCode = nullptr;
  QLabel* lblRatType = nullptr;
  RestrictedEdit* txtRatType = nullptr;
  QLabel* lblRatDate = nullptr;
  QDateEdit* DTPickerRat = nullptr;
  QLabel* lblRatRate = nullptr;
  QLineEdit* txtRatRate = nullptr;
  QLabel* lblRatSerial = nullptr;
  QLineEdit* txtRatSerial = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;
};
