#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

#include "accountsets/ui/WrapInfoForm.h"
#include "assets/CommonKind.h"
#include "platform/ui/WaitNotes.h"

// The new-set dialog "新建账套": collects a new set's name, scheme, size, industry, region,
// base currency and start month, checks them and creates the set. It does not open the set.
class frmCreateWrap : public QDialog {
  Q_OBJECT

 public:
  explicit frmCreateWrap(QWidget* parent = nullptr);

  // Shows the dialog modally. The name of the set it created; empty when it created none.
  static QString ShowForm(QWidget* parent);

  const WrapInfoForm& Form() const { return form_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void FillRegions(QComboBox* list, QStringList& codes, const QString& parentCode, int level);
  void IndustryChosen();
  void CurrencyCodeChanged(const QString& text);
  void Done();
  void SetBusy(bool busy);

  WrapInfoForm form_;
  ModCommonKind::KindList industries_;
  QStringList provinceCodes_;
  QStringList cityCodes_;
  QStringList areaCodes_;
  QString industryNote_;
  std::optional<WaitNotes::Note> busyNote_;  // the note line while the set is being made
};
