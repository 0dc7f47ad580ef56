/*
 * Edits one currency rate in a modal dialog of fixed size. Open sets the mode and the serial and
 * calls Load, which fills the boxes; Save gathers them through Entry and passes them to
 * ModRateEntry::SaveRate. A refusal moves the focus to the field concerned and keeps the dialog
 * open, while a save that went through sets saved_, the value Open returns. saveRequested goes out
 * before the save and saved after a successful one, and Open connects both to the currency list if
 * that window is loaded.
 */
#include "masterdata/ui/frmRateEdit.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accountsets/WrapFiles.h"
#include "accountsets/ui/WrapInfoForm.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/NumberBoxBehavior.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/VbFormat.h"
#include "masterdata/ModRate.h"
#include "masterdata/ui/frmRateShow.h"
#include "masterdata/ui/RestrictedEdit.h"
#include "masterdata/ui/ItemWidgets.h"

namespace {

// A 0 forces a digit and a # does not, so in this pattern 1234.5 reads 1,234.5000 and 0.5 reads
// 0.5000.
const QString kRatePattern = QStringLiteral("###,###,###,###,##0.0000");

}  // namespace

frmRateEdit::frmRateEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmRateEdit"));
  setWindowTitle(QStringLiteral("汇率编辑"));
  ModCommon::MakeFixedDialog(this);
  PaintDialog(this);

  frmEdit = new QGroupBox(QStringLiteral("编辑"), this);
  frmEdit->setObjectName(QStringLiteral("frmEdit"));
  const auto label = [this](const char* name, const QString& caption) {
    auto* l = new QLabel(caption, frmEdit);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  lblRatCode = label("lblRatCode", QStringLiteral("币种代码："));
  txtRatCode = new RestrictedEdit(RestrictedEdit::Keys::AlphaNum, frmEdit);
  txtRatCode->setObjectName(QStringLiteral("txtRatCode"));
  ModCommon::LimitTyping(txtRatCode, 20);
  lblRatType = label("lblRatType", QStringLiteral("币种名称："));
  txtRatType = new RestrictedEdit(RestrictedEdit::Keys::NoQuote, frmEdit);
  txtRatType->setObjectName(QStringLiteral("txtRatType"));
  ModCommon::LimitTyping(txtRatType, 4);
  lblRatDate = label("lblRatDate", QStringLiteral("日期："));
  DTPickerRat = new QDateEdit(frmEdit);
  DTPickerRat->setObjectName(QStringLiteral("DTPickerRat"));
  // The calendar signal connected further down depends on this: calendarWidget() returns null
  // while the popup is off.
  DTPickerRat->setCalendarPopup(true);
  DTPickerRat->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  lblRatRate = label("lblRatRate", QStringLiteral("汇率："));
  txtRatRate = new QLineEdit(frmEdit);
  txtRatRate->setObjectName(QStringLiteral("txtRatRate"));
  ModCommon::LimitTyping(txtRatRate, 15);
  txtRatRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  NumberBoxBehavior::Options rate;
  rate.pattern = kRatePattern;
  // Has to agree with the four places after the point in kRatePattern.
  rate.decimals = 4;
  rate.integerDigits = 11;
  rate.noMinus = true;
  rate.amount = false;
  rate.formatWhileTyping = false;
  NumberBoxBehavior::Attach(txtRatRate, rate);
  lblRatSerial = label("lblRatSerial", QStringLiteral("序号："));
  txtRatSerial = new QLineEdit(frmEdit);
  txtRatSerial->setObjectName(QStringLiteral("txtRatSerial"));
  ModCommon::LimitTyping(txtRatSerial, 20);
  // The hidden box carries the serial from Load to Entry. Widgets hidden explicitly stay hidden
  // when their parent is shown, so their grid row takes up no room.
  lblRatSerial->hide();
  txtRatSerial->hide();

  // The boxes take the width of the longest code; the labels keep theirs.
  const int boxWidth = txtRatCode->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16;
  for (QWidget* box : std::initializer_list<QWidget*>{txtRatCode, txtRatType, DTPickerRat, txtRatRate})
    box->setMinimumWidth(boxWidth);
  auto* grid = new QGridLayout(frmEdit);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(10);
  int row = 0;
  for (const auto& [l, box] : {std::pair<QLabel*, QWidget*>{lblRatCode, txtRatCode}, {lblRatType, txtRatType},
                               {lblRatDate, DTPickerRat}, {lblRatRate, txtRatRate}, {lblRatSerial, txtRatSerial}}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(l, row, 0);
    grid->addWidget(box, row, 1);
    ++row;
  }
  grid->setColumnStretch(1, 1);

  cmdSave = ModItemWindows::MakeButton(this, "cmdSave", QStringLiteral("保存(F3)"));
  cmdCancel = ModItemWindows::MakeButton(this, "cmdCancel", QStringLiteral("取消(ESC)"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frmEdit);
  layout->addLayout(ModItemWindows::ButtonRow({}, {cmdSave, cmdCancel}));
  // Ties the dialog to the size hint of its layout, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdSave, &QPushButton::clicked, this, &frmRateEdit::Save);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Picking a day in the calendar moves on to the rate.
  connect(DTPickerRat->calendarWidget(), &QCalendarWidget::clicked, this,
          [this] { QTimer::singleShot(0, txtRatRate, [box = txtRatRate] { box->setFocus(Qt::OtherFocusReason); }); });
  // Enter moves on as Tab does, Esc leaves without saving.
  ModDialogKeys::Install(this, [this] { reject(); });
  ModWindows::Register(this);
}

void frmRateEdit::Load() {
  // Open calls Load itself and showEvent calls it again. Without this guard the second call would
  // set the boxes back to the stored values.
  if (loaded_) return;
  loaded_ = true;
  // A fallback date. It is replaced by the row's own date for EDIT, or by the default rate date
  // otherwise, but only if that date is valid.
  DTPickerRat->setDate(ModAccountWrap::GetCurrentRangeEndDate());
  if (mode_ == QLatin1String("EDIT")) {
    txtRatSerial->setText(sendId_);
    bool number = false;
    // An empty or non-numeric id leaves number false, and then no row is read. Only the parsed
    // copy is trimmed; the box keeps the id as it was given.
    const qint64 serial = sendId_.trimmed().toLongLong(&number);
    // A row that is gone leaves the boxes empty; saving it then changes nothing.
    if (const std::optional<ModRate::RateRow> row = number ? ModRate::ReadRate(serial) : std::nullopt) {
      txtRatCode->setText(row->code);
      txtRatType->setText(row->name);
      if (row->date.isValid()) DTPickerRat->setDate(row->date);
      // Always four decimals and grouping commas: a stored 1234.5 shows as 1,234.5000.
      txtRatRate->setText(ModFormat::FormatNumber(row->rate, QStringLiteral("##,###,###,##0.0000")));
    }
  } else {
    if (const QDate start = ModRate::DefaultRateDate(); start.isValid()) DTPickerRat->setDate(start);
  }
  ModColor::SetFormColor(this);
}

void frmRateEdit::showEvent(QShowEvent* event) {
  // Covers an opener that did not call Load. It runs before the base handler, so the boxes are
  // filled by the time the dialog appears.
  Load();
  QDialog::showEvent(event);
}

RateEntry frmRateEdit::Entry() const {
  // The values go in by position, so their order has to follow RateEntry. The rate is passed as
  // the text of its box, with any grouping commas in it, and not as a number.
  return RateEntry{mode_, txtRatSerial->text(), txtRatCode->text(), txtRatType->text(), DTPickerRat->date(),
                   txtRatRate->text()};
}

void frmRateEdit::FocusOn(ModRateEntry::Field field) {
  switch (field) {
    case ModRateEntry::Field::Code: txtRatCode->setFocus(); break;
    case ModRateEntry::Field::Name: txtRatType->setFocus(); break;
    case ModRateEntry::Field::Rate: txtRatRate->setFocus(); break;
    case ModRateEntry::Field::None: break;
  }
}

void frmRateEdit::Save() {
  // Sent before the outcome is known, so the list is marked as changed even when the save is then
  // refused or does not go through.
  Q_EMIT saveRequested();
  const ModRateEntry::Save save = ModRateEntry::SaveRate(Entry());
  if (save.refusal) {
    // The focus moves first, so that the field to correct has it once the refusal has been shown.
    FocusOn(save.refusal->field);
    ModMasterData::ShowRefusal(*save.refusal);
    return;
  }
  // Neither refused nor saved: the dialog stays open with its entries, and saved_ remains false.
  if (!save.saved) return;
  saved_ = true;
  // accept only hides the dialog and ends its loop. The object lives on in Open until exec
  // returns, so saved can still be emitted, and the list refreshes after the dialog has gone from
  // view.
  accept();
  Q_EMIT saved();
}

bool frmRateEdit::Open(const QString& mode, const QString& sendId, const QString& caption, QWidget* parent) {
  frmRateEdit editor(parent);
  editor.SetMode(mode);
  editor.SetSendId(sendId);
  // Mode and serial must be set by now, because Load reads them and ignores later calls.
  editor.Load();
  editor.setWindowTitle(caption);
  editor.txtRatSerial->setEnabled(false);
  if (mode == QLatin1String("EDIT")) {
    editor.txtRatCode->setEnabled(false);
    editor.txtRatType->setEnabled(true);
  }
  // Without a loaded list the cast gives null and nothing is connected. With one, the list is the
  // context object of both connections, so Qt drops them if it is destroyed.
  if (auto* list = qobject_cast<frmRateShow*>(ModWindows::FindLoaded(QStringLiteral("frmRateShow")))) {
    connect(&editor, &frmRateEdit::saveRequested, list, [list] { list->SetIsChang(true); });
    // Empty criteria list the rates without a filter, whatever the search boxes hold.
    connect(&editor, &frmRateEdit::saved, list, [list] { list->bindData(QString(), QString(), QDate()); });
  }
  editor.exec();
  return editor.Saved();
}

void frmRateEdit::keyPressEvent(QKeyEvent* event) {
  // F3 together with a modifier does not save and goes on to QDialog.
  if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
    Save();
    return;
  }
  QDialog::keyPressEvent(event);
}
