#pragma once

#include <QDialog>
#include <QString>

#include "masterdata/ItemRules.h"

class QPushButton;

// What the department, clerk and party dialogs share: the opening protocol (the opener sets Mode,
// SendId and the picker flag, then calls Load), F3 saving and Esc cancelling from any control,
// Enter moving the focus on, and the saved() signal that tells the opener to refresh its list.
class ItemEditBase : public QDialog {
  Q_OBJECT

 public:
  explicit ItemEditBase(QWidget* parent = nullptr);

  const QString& Mode() const { return mode_; }
  void SetMode(const QString& mode) { mode_ = mode; }
  const QString& SendId() const { return sendId_; }
  void SetSendId(const QString& id) { sendId_ = id; }
  bool IsNew() const { return ModMasterData::IsNewMode(mode_); }
  // Opened by a picker's 新增(F2). Which list is rebuilt after a save is the opener's business: it
  // listens to saved().
  bool FromPicker() const { return fromPicker_; }
  void SetFromPicker(bool on) { fromPicker_ = on; }

  // Reads SendId's record into the boxes in EDIT mode; a record that cannot be read leaves them
  // empty.
  void Load();
  // 保存(F3): closes after a save and tells the opener; otherwise stays open with the typed values.
  void Save();

 Q_SIGNALS:
  void saved();

 protected:
  virtual void Fill() = 0;
  virtual ModMasterData::SaveOutcome Write() = 0;
  virtual QWidget* Box(ModMasterData::Field field) const = 0;
  // Where Enter in a control sends the focus; nullptr moves it on as Tab would.
  virtual QWidget* EnterTarget(QWidget* from) const;
  // Call when every control is built: the buttons, the layout and the key handling.
  void Finish(QLayout* fields);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  QString mode_;
  QString sendId_;
  bool fromPicker_ = false;
};
