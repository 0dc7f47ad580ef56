#pragma once

#include <QDialog>
#include <QString>

#include "assets/CommonKind.h"

class QGroupBox;
class QListWidget;
class QPushButton;

// "类别": one of the four asset code lists, maintained in place. The opener (the card window, the
// disposal window) makes it by the name "frmType", names the list through the property `typeValue`
// ("GDZCType", "GDZCAddType", "GDZCUseType", "GDZCCutType") or `ListIndex` (2-5), which also
// captions the frame, may set `FrameCaption`, and shows it modally. The list is read whenever the
// window is shown and after every edit or deletion. When it closes, the loaded card window and
// disposal window are told to reload their box of that list (their `getComboTypeItem`, given the
// key when it takes one). The key stays readable after the window is gone (LastTypeValue).
class frmType : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString typeValue READ typeValue WRITE setTypeValue)
  Q_PROPERTY(int ListIndex READ ListIndex WRITE SetListIndex)
  Q_PROPERTY(QString FrameCaption READ FrameCaption WRITE SetFrameCaption)

 public:
  explicit frmType(QWidget* parent = nullptr);

  QString typeValue() const { return LastTypeValue(); }
  // Names the list; a known key also captions the frame with the list's name unless the opener
  // has set a caption of its own.
  void setTypeValue(const QString& key);
  // The list number shown: 2-5, or the previous number for a key outside the four.
  int ListIndex() const;
  void SetListIndex(int index);
  QString FrameCaption() const;
  void SetFrameCaption(const QString& caption);

  // The key the last window was given; the openers clear it when they become active.
  static QString LastTypeValue();
  static void SetLastTypeValue(const QString& key);

  // Reads the list named by the key and shows its names, none selected. A list that cannot be read
  // is told and not shown: the window closes, leaving its openers' lists as they show them.
  Q_INVOKABLE void getListTypeItem(const QString& key);
  const ModCommonKind::KindList& Entries() const { return entries_; }

  // 新增(F2), 修改(&E) and a double-click, 删除(F4).
  void Add();
  void Change();
  void Delete();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString SelectedName() const;
  void OpenEditor(const ClsCommonKind& kind, const QString& caption);
  void ReloadOpeners() const;

  ModCommonKind::KindList entries_;
  bool closing_ = false;          // the openers have been told for this showing
  bool frameCaptionSet_ = false;  // the opener captioned the frame itself

  QGroupBox* FrameType = nullptr;
  QListWidget* ListType = nullptr;
  QPushButton* cmdTypeClose = nullptr;
  QPushButton* cmdTypeAdd = nullptr;
  QPushButton* cmdTypeUpdate = nullptr;
  QPushButton* cmdTypeDelete = nullptr;
};
