/*
 * Collects the entries for a new set and hands them to ModCreateWrap, which checks them and makes
 * the set. Each region list is paired with a list of codes under the same indexes, and a choice in
 * one refills those below it. Done runs the check, the start date question, the test for an
 * existing year file and the creation in that order, the last two under SetBusy. Cancel, Esc and
 * the window's close button all come through reject, which asks first and does nothing while the
 * set is being made.
 */
#include "accountsets/ui/frmCreateWrap.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accountsets/Regions.h"
#include "accountsets/TemplateFiles.h"
#include "accountsets/WrapCreation.h"
#include "data/Messages.h"
#include "platform/Clock.h"

namespace {

// A currency offered in the list with its fixed name. Codes are compared exactly, so "USD" finds
// 美元 while "usd" counts as a code of the user's own.
struct Currency {
  const char* code;
  const char* name;
};
constexpr Currency kCurrencies[] = {{"RMB", "人民币"}, {"USD", "美元"}, {"GBP", "英镑"}, {"JPY", "日元"}};

// Changes only the size; family and weight stay as the label has them.
void SetNoteFont(QLabel* label, int points) {
  QFont font = label->font();
  font.setPointSize(points);
  label->setFont(font);
}

}  // namespace

frmCreateWrap::frmCreateWrap(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCreateWrap"));
  setWindowTitle(QStringLiteral("新建账套"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  ModTemplateFiles::Prepare();
  form_.Build(this);

  for (const Currency& c : kCurrencies) form_.ComboBWBCode->addItem(QString::fromUtf8(c.code));
  connect(form_.ComboBWBCode, &QComboBox::currentTextChanged, this, &frmCreateWrap::CurrencyCodeChanged);
  // The list was filled before the connection, so its first selection went unheard; this call
  // fills in the matching name.
  CurrencyCodeChanged(form_.ComboBWBCode->currentText());

  const QDate today = Platform::Today();
  connect(form_.DTPickerZTQYRQ, &QDateEdit::dateChanged, this,
          [this](const QDate& date) { form_.txtKJND->setText(QString::number(date.year())); });
  form_.DTPickerZTQYRQ->setDate(QDate(today.year(), today.month(), 1));
  // The picker signals only when its date really changes, so the year is also set directly in case
  // the picker already held this date.
  form_.txtKJND->setText(QString::number(form_.DTPickerZTQYRQ->date().year()));

  industries_ = ModCommonKind::GetIndustryKindColl();
  // Connected before the entries go in, so that selecting the first one fills the note.
  // IndustryChosen searches industries_, which therefore has to be loaded by then.
  connect(form_.ComboIndustry, &QComboBox::currentIndexChanged, this, &frmCreateWrap::IndustryChosen);
  for (const ClsCommonKind& kind : industries_) form_.ComboIndustry->addItem(kind.KeyName);

  connect(form_.comProvince, &QComboBox::currentIndexChanged, this, [this](int index) {
    // A list without a selection reports index -1, which the range test keeps away from the codes.
    if (index >= 0 && index < provinceCodes_.size()) FillRegions(form_.comCity, cityCodes_, provinceCodes_.at(index), 1);
  });
  connect(form_.comCity, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0 && index < cityCodes_.size()) FillRegions(form_.comArea, areaCodes_, cityCodes_.at(index), 2);
  });
  // Provinces have no parent, hence the empty code. This one call also fills the cities and areas,
  // through the cascade inside FillRegions.
  FillRegions(form_.comProvince, provinceCodes_, QString(), 0);

  connect(form_.cmdDone, &QPushButton::clicked, this, &frmCreateWrap::Done);
  connect(form_.cmdCancel, &QPushButton::clicked, this, &frmCreateWrap::reject);
  form_.txtWrapName->setFocus();
}

QString frmCreateWrap::ShowForm(QWidget* parent) {
  frmCreateWrap dialog(parent);
  // Accepted only once the set stands, under the name as the set's folder keeps it.
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.form_.txtWrapName->text().trimmed();
}

// Refills one list and its codes, then the lists below it: level 0 is provinces, 1 cities, 2
// areas. Entry n of the list and entry n of codes must describe the same region, since Done and
// the handlers look a code up by the list's index. parentCode is not used at level 0.
void frmCreateWrap::FillRegions(QComboBox* list, QStringList& codes, const QString& parentCode, int level) {
  const auto regions = level == 0   ? ModRegion::GetProvinces()
                       : level == 1 ? ModRegion::GetCities(parentCode)
                                    : ModRegion::GetAreas(parentCode);
  // Without the block, clearing and adding would run the connected handlers while list and codes
  // are out of step. Because of it, the cascade below has to be called explicitly.
  const QSignalBlocker block(list);
  list->clear();
  codes.clear();
  if (!regions) {
    // Only cities and areas report a failure; missing provinces just leave the list empty.
    if (level > 0) ModCommon::ShowInternalError();
    return;
  }
  for (const ModRegion::Region& region : *regions) {
    list->addItem(region.name);
    codes << region.code;
  }
  if (codes.isEmpty()) {
    // With no city there is nothing to cascade from, so areas left over from the previous province
    // are removed here; otherwise Done could still pick one of them up.
    if (level == 1) {
      const QSignalBlocker blockAreas(form_.comArea);
      form_.comArea->clear();
      areaCodes_.clear();
    }
    if (level > 0) ModCommon::ShowInternalError();
    return;
  }
  // The codes are known not to be empty from here on, so taking the first one below is valid.
  list->setCurrentIndex(0);
  // Choosing a province or city cascades down to the areas.
  if (level == 0) FillRegions(form_.comCity, cityCodes_, codes.first(), 1);
  if (level == 1) FillRegions(form_.comArea, areaCodes_, codes.first(), 2);
}

// Keeps the text in industryNote_ as well, because the busy message overwrites the label and Done
// may need to put the note back. An industry that is not found leaves just the caption.
void frmCreateWrap::IndustryChosen() {
  const ClsCommonKind* kind = ModCommonKind::FindKindByName(form_.ComboIndustry->currentText(), industries_);
  industryNote_ = QStringLiteral("行业说明：") + (kind ? kind->Ext : QString());
  form_.lblIndustryRemark->setText(industryNote_);
}

// A listed code gets its fixed name, which is then locked. With any other code the name is cleared
// and opened for typing, and this happens again at each change of the code.
void frmCreateWrap::CurrencyCodeChanged(const QString& text) {
  for (const Currency& c : kCurrencies) {
    if (text == QLatin1String(c.code)) {
      form_.txtBWBName->setText(QString::fromUtf8(c.name));
      form_.txtBWBName->setEnabled(false);
      return;
    }
  }
  form_.txtBWBName->clear();
  form_.txtBWBName->setEnabled(true);
  if (text.size() > 50) {
    QLineEdit* edit = form_.ComboBWBCode->lineEdit();
    // This brings the method up again with exactly 50 characters, which passes the length test, so
    // it nests only once. The caret is placed afterwards because setText moves it.
    edit->setText(text.left(50));
    edit->setCursorPosition(50);
  }
}

// Calls must come in pairs, true and then false: the override cursor is a stack, and an unmatched
// push would leave the wait cursor on. Switching off restores the font but not the label's text,
// which the caller has to set.
void frmCreateWrap::SetBusy(bool busy) {
  if (busy) {
    form_.lblIndustryRemark->setText(QStringLiteral("       正在新建账套，请稍候..................."));
    SetNoteFont(form_.lblIndustryRemark, 11);
    // Paints at once; an ordinary update would wait for the event loop, which does not run while
    // the set is created in this same call.
    form_.lblIndustryRemark->repaint();
    busyNote_.emplace(form_.lblIndustryRemark);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    busyNote_.reset();
    QApplication::restoreOverrideCursor();
    SetNoteFont(form_.lblIndustryRemark, 9);
  }
  form_.cmdDone->setEnabled(!busy);
  // A disabled Cancel button is also the mark by which reject knows that work is going on.
  form_.cmdCancel->setEnabled(!busy);
}

void frmCreateWrap::Done() {
  ModCreateWrap::Entries entries;
  entries.name = form_.txtWrapName->text();
  entries.startDate = form_.DTPickerZTQYRQ->date();
  entries.accLen = form_.txtAccLen->text();
  entries.kjzd = form_.ComboKJZD->currentIndex();
  entries.qygm = form_.ComboQYGM->currentIndex();
  entries.billType = form_.ComboBillType->currentIndex();
  entries.industryName = form_.ComboIndustry->currentText();
  entries.areaText = form_.comArea->currentText();
  const int area = form_.comArea->currentIndex();
  // No selected area gives an empty code, which is left for CheckEntries to judge.
  entries.areaCode = area >= 0 && area < areaCodes_.size() ? areaCodes_.at(area) : QString();
  entries.currencyCode = form_.ComboBWBCode->currentText();
  entries.currencyName = form_.txtBWBName->text();

  const ModCreateWrap::CheckResult check = ModCreateWrap::CheckEntries(entries);
  if (!check.ok) {
    switch (check.focus) {
      case ModCreateWrap::Field::Name: form_.txtWrapName->setFocus(); break;
      case ModCreateWrap::Field::Area: form_.comArea->setFocus(); break;
      case ModCreateWrap::Field::CurrencyName: form_.txtBWBName->setFocus(); break;
      case ModCreateWrap::Field::StartDate: form_.DTPickerZTQYRQ->setFocus(); break;
      case ModCreateWrap::Field::None: break;
    }
    return;
  }
  if (!ModCreateWrap::ConfirmStartDate()) return;
  SetBusy(true);
  // An existing year file ends the attempt before anything is created; the dialog stays open with
  // the focus on the name so that another can be entered.
  if (ModCreateWrap::YearFileExists(entries)) {
    SetBusy(false);
    form_.lblIndustryRemark->setText(QStringLiteral("行业说明:"));
    form_.txtWrapName->setFocus();
    return;
  }
  const ModCreateWrap::Outcome outcome = ModCreateWrap::CreateWrap(entries);
  SetBusy(false);
  if (outcome == ModCreateWrap::Outcome::Created) {
    accept();
    return;
  }
  // The busy message is still on the label here. After a failure the chosen industry's note
  // returns; other outcomes leave only the caption.
  form_.lblIndustryRemark->setText(outcome == ModCreateWrap::Outcome::Failed ? industryNote_
                                                                               : QStringLiteral("行业说明:"));
}

void frmCreateWrap::keyPressEvent(QKeyEvent* event) {
  // Enter on the number pad arrives with KeypadModifier, so both Enter keys move to the next
  // field. Combined with Ctrl, Shift or Alt they go on to QDialog.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      focusNextChild();
      return;
    }
  }
  QDialog::keyPressEvent(event);  // Esc comes back through reject()
}

// Overridden so that each way of dismissing the dialog asks first. The question preselects its
// second button, No, so a hasty Enter keeps the entries.
void frmCreateWrap::reject() {
  if (!form_.cmdCancel->isEnabled()) return;
  if (ModCommon::MsgBox(QStringLiteral("是否取消新建账套？"), Msg::YesNo + Msg::Information + Msg::DefaultButton2,
                        QStringLiteral("提示信息")) == Msg::Yes) {
    QDialog::reject();
  }
}
