/*
 * Builds and drives a fixed-size dialog that shows the exchange rates, takes a gain-or-loss
 * account code and a voucher summary, and hands them to AdjustRateRun. The constructor makes the
 * controls before it connects and fills them, because several signals feed shared state. The
 * table's current row sets serial_, which EditRate uses, and rewriting_ marks text the dialog
 * itself puts into the code box, so its handlers leave that alone. Run fixes the period first,
 * then checks the input, shows the report if asked, and generates vouchers last. Only a saved or
 * zero result closes the dialog.
 */
#include "periodend/ui/frmAdjustRate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounts/ui/frmAccountSelect.h"
#include "widgets/NumberBox.h"
#include "widgets/ui/ClickLabel.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WaitCursor.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/Recordset.h"
#include "masterdata/ModRate.h"
#include "masterdata/ui/frmRateEdit.h"
#include "masterdata/ui/RestrictedEdit.h"
#include "periodend/AdjustRateInput.h"
#include "periodend/AdjustRateRun.h"
#include "periodend/ui/frmPrintAdjustRate.h"
#include "vouchers/ModBillType.h"
#include "vouchers/VoucherNotice.h"

namespace {

// Twelve places, the same length as the typing limit on txtAccCode; a change to one needs the
// other.
const QString kCodePattern = QStringLiteral("############");
const QString kNotGainLoss =
    QStringLiteral("请输入汇兑损益科目代码，合法的损益科目代码为（5503，1901）或者该科目的明细科目。");
// The hidden fourth column. Its index must match the header order and the column BindDGRate fills,
// since serial_ is read back from it.
constexpr int kAdjustRateSerialColumn = 3;

void AdjustRateWarn(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation); }

}  // namespace

frmAdjustRate::frmAdjustRate(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAdjustRate"));
  setWindowTitle(QStringLiteral("期末调汇"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);

  const auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    Paper::Paint(l);
    return l;
  };
  // The box is ticked here, before toggled is connected, so OnBillToggled does not run during
  // construction and chkAutoOPT starts ticked too.
  const auto check = [this](const char* name, const QString& text) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    Paper::Paint(box);
    return box;
  };

  Label2 = label("Label2", QStringLiteral("请检查每种外币的期末汇率是否与下表一致，选定该外币用鼠标双击或【F7】修改它们。"));
  dgRate = new QTableWidget(0, 4, this);
  dgRate->setObjectName(QStringLiteral("dgRate"));
  dgRate->setHorizontalHeaderLabels(
      {QStringLiteral("币种代码"), QStringLiteral("币种名称"), QStringLiteral("期末汇率"), QStringLiteral("RAT_Serial")});
  dgRate->setColumnHidden(kAdjustRateSerialColumn, true);
  dgRate->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dgRate->setSelectionBehavior(QAbstractItemView::SelectRows);
  dgRate->setSelectionMode(QAbstractItemView::SingleSelection);
  dgRate->verticalHeader()->setDefaultSectionSize(20);
  dgRate->verticalHeader()->setFixedWidth(16);
  dgRate->horizontalHeader()->setStretchLastSection(false);
  dgRate->setColumnWidth(0, 90);
  dgRate->setColumnWidth(1, 150);
  dgRate->setColumnWidth(2, 110);

  lblAccCode = label("lblAccCode", QStringLiteral("汇兑损益科目代码 "));
  txtAccCode = new RestrictedEdit(RestrictedEdit::Keys::Digits, this);
  txtAccCode->setObjectName(QStringLiteral("txtAccCode"));
  ModCommon::LimitTyping(txtAccCode, 12);
  // Set before textChanged is connected, so the preset code does not pass through
  // OnAccountCodeChanged.
  txtAccCode->setText(QStringLiteral("5503"));
  Image1 = new ClickLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setText(QStringLiteral("…"));
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setFixedSize(20, 20);
  Image1->setToolTip(QStringLiteral("科目选择(F7)"));
  Image1->setFrameShape(QFrame::NoFrame);
  lblSummary = label("lblSummary", QStringLiteral("凭证摘要："));
  txtSummary = new RestrictedEdit(RestrictedEdit::Keys::NoSymbol, this);
  txtSummary->setObjectName(QStringLiteral("txtSummary"));
  ModCommon::LimitTyping(txtSummary, 30);
  txtSummary->setText(QStringLiteral("结转汇兑损益"));
  lblAccountingDocument = label("lblAccountingDocument", QStringLiteral("凭证字："));
  Label1 = label("Label1", QStringLiteral("转"));
  cmbBillType = new QComboBox(this);
  cmbBillType->setObjectName(QStringLiteral("cmbBillType"));
  // The user sees only the fixed text of Label1; the combo stays hidden and holds the type name
  // that Run passes on.
  cmbBillType->setVisible(false);
  chkBill = check("chkBill", QStringLiteral("生成转账凭证"));
  chkPrintRate = check("chkPrintRate", QStringLiteral("输出汇率表"));
  chkAutoOPT = check("chkAutoOPT", QStringLiteral("将期末调汇产生的凭证自动记账"));
  cmdOK = new QPushButton(QStringLiteral("确定(&N)"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel = new QPushButton(QStringLiteral("取消(ESC)"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box would
  // then press one and could start the run.
  for (QPushButton* button : {cmdOK, cmdCancel}) button->setAutoDefault(false);

  auto* code = new QHBoxLayout;
  code->setSpacing(2);
  code->addWidget(txtAccCode);
  code->addWidget(Image1);
  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(6);
  fields->setVerticalSpacing(4);
  fields->addWidget(lblAccCode, 0, 0);
  fields->addLayout(code, 0, 1);
  fields->addWidget(lblSummary, 0, 2, Qt::AlignRight);
  fields->addWidget(txtSummary, 0, 3);
  auto* type = new QHBoxLayout;
  type->addWidget(lblAccountingDocument);
  type->addWidget(Label1);
  type->addStretch(1);
  fields->addLayout(type, 1, 0);
  fields->addWidget(chkBill, 1, 1);
  fields->addWidget(chkPrintRate, 1, 2, 1, 2);
  fields->setColumnStretch(3, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(chkAutoOPT);
  bottom->addStretch(1);
  bottom->addWidget(cmdOK);
  bottom->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(5);
  layout->addWidget(Label2);
  layout->addWidget(dgRate, 1);
  layout->addLayout(fields);
  layout->addLayout(bottom);
  setFixedSize(ModCommon::TwipsToPixels(8235), ModCommon::TwipsToPixels(3195) + 60);

  // The row is -1 when the table has no current cell, and a new row has no items until they are
  // set; in both cases serial_ keeps its last value.
  connect(dgRate, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row >= 0 && dgRate->item(row, kAdjustRateSerialColumn))
      serial_ = dgRate->item(row, kAdjustRateSerialColumn)->text();
  });
  connect(dgRate, &QTableWidget::cellDoubleClicked, this, [this] { EditRate(); });
  connect(txtAccCode, &QLineEdit::textChanged, this, [this] { OnAccountCodeChanged(); });
  txtAccCode->installEventFilter(this);
  connect(Image1, &ClickLabel::pressed, this, [this] { Image1->setFrameShape(QFrame::Box); });
  connect(Image1, &ClickLabel::released, this, [this] { Image1->setFrameShape(QFrame::NoFrame); });
  connect(Image1, &ClickLabel::clicked, this, &frmAdjustRate::PickAccount);
  connect(chkBill, &QCheckBox::toggled, this, &frmAdjustRate::OnBillToggled);
  connect(cmdOK, &QPushButton::clicked, this, &frmAdjustRate::Run);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  ModDialogKeys::Install(this, [this] { reject(); });
  installEventFilter(this);
  // Must follow the creation of all controls: a child added later would not be watched. The
  // recursive search also reaches inner widgets such as the table's viewport. txtAccCode already
  // has this filter, but Qt moves a repeated filter instead of calling it twice.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  LoadBillTypes();
  BindDGRate();
  ModColor::SetFormColor(this);
  // Runs after the currentCellChanged connection, so it also fills serial_, and F7 in the table
  // works without a click first.
  if (dgRate->rowCount() > 0) dgRate->setCurrentCell(0, 0);
  ModCommon::CenterForm(this);
  ModWindows::Register(this);
}

// Fills the hidden combo. After a failed read, or with an empty list, it has no entry and
// currentText() gives an empty type name.
void frmAdjustRate::LoadBillTypes() {
  const std::optional<QStringList> names = ModBillType::GetBillTypeNames();
  if (!names) {
    ModCommon::ShowInternalError();
    return;
  }
  cmbBillType->addItems(*names);
  // The period-end vouchers take the scheme's last type: 转 of 收/付/转, 记账 of the single type.
  if (!names->isEmpty()) cmbBillType->setCurrentIndex(static_cast<int>(names->size()) - 1);
}

// Loads the table, at the start and again after each edit. A failed search returns before the
// table is touched, so the rows already shown stay.
void frmAdjustRate::BindDGRate() {
  const std::optional<Recordset> rates = ModRate::SearchRates(QString(), QString(), QDate());
  if (!rates) {
    ModCommon::ShowInternalError();
    return;
  }
  // Taken before the row count changes, as removing rows can move the current cell. On the first
  // load it is -1, so nothing is restored below and the constructor selects row 0.
  const int current = dgRate->currentRow();
  dgRate->setRowCount(rates->RecordCount());
  for (int r = 0; r < rates->RecordCount(); ++r) {
    const auto cell = [&](int col, const QString& text, Qt::Alignment align) {
      auto* item = new QTableWidgetItem(text);
      item->setTextAlignment(align | Qt::AlignVCenter);
      // The table owns the item from here on and deletes the one it replaces, so reloading needs
      // no clearing.
      dgRate->setItem(r, col, item);
    };
    cell(0, rates->Value(r, QStringLiteral("Rat_Code")).ToString(), Qt::AlignLeft);
    cell(1, rates->Value(r, QStringLiteral("RAT_Type")).ToString(), Qt::AlignLeft);
    cell(2, ModRate::RateText(rates->Value(r, QStringLiteral("RAT_Rate")).ToDouble()), Qt::AlignRight);
    cell(kAdjustRateSerialColumn, rates->Value(r, QStringLiteral("RAT_Serial")).ToString(), Qt::AlignLeft);
  }
  if (current >= 0 && current < dgRate->rowCount()) dgRate->setCurrentCell(current, 0);
}

// serial_ is empty until a row has been current, as with an empty table, and then there is nothing
// to edit. The table is reloaded whatever the edit window did.
void frmAdjustRate::EditRate() {
  if (serial_.isEmpty()) return;
  frmRateEdit::Open(QStringLiteral("EDIT"), serial_, QStringLiteral("修改汇率"), this);
  BindDGRate();
  update();
}

void frmAdjustRate::PickAccount() {
  const std::optional<ClsAccount> chosen = frmAccountSelect::ShowForm(0, this);
  if (chosen) {
    // Emits textChanged, so a picked code meets the same check as a typed one and may be cleared
    // again.
    txtAccCode->setText(chosen->AccountCode());
  } else {
    txtAccCode->setFocus();
  }
}

// Up to three characters pass unchecked, since they may be the start of a valid code: "550" is
// left alone, and the fourth character brings the first check.
void frmAdjustRate::OnAccountCodeChanged() {
  if (rewriting_) return;
  const QString text = txtAccCode->text();
  if (text.size() > 3 && !AdjustRateInput::IsGainLossCode(text)) {
    // clear() emits textChanged at once; the flag makes that nested call return. The box is
    // emptied before the warning opens, so the refused code is gone by the time focus leaves it.
    rewriting_ = true;
    txtAccCode->clear();
    rewriting_ = false;
    AdjustRateWarn(kNotGainLoss);
    txtAccCode->setFocus();
    return;
  }
  // Only typing reformats: the box is the window's active control.
  if (focusWidget() != txtAccCode) return;
  ModCommon::BoxState box{text, txtAccCode->cursorPosition(), 0, QString()};
  box.tag = ModCommon::KeepCaretTag(box);
  const ModCommon::BoxEdit edit = ModCommon::FormatNumberChange(box, true, kCodePattern);
  if (edit.text == text) return;
  rewriting_ = true;
  txtAccCode->setText(edit.text);
  // setText() puts the caret at the end, so it is set back afterwards; otherwise typing in the
  // middle of a code would jump.
  txtAccCode->setCursorPosition(edit.caret);
  rewriting_ = false;
}

// Posting needs vouchers, so chkAutoOPT can be used only while chkBill is ticked. It is unticked
// on a change in either direction: turning chkBill off and on again leaves it enabled but empty,
// and the user must choose it anew.
void frmAdjustRate::OnBillToggled(bool on) {
  txtSummary->setEnabled(on);
  cmbBillType->setEnabled(on);
  chkAutoOPT->setChecked(false);
  chkAutoOPT->setEnabled(on);
}

bool frmAdjustRate::eventFilter(QObject* watched, QEvent* event) {
  // The window test leaves out widgets that belong to another top-level window, such as a dialog
  // opened from here.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F7 &&
      watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
    QWidget* active = focusWidget();
    // Focus may sit in a widget inside the table rather than on the table itself.
    if (active == dgRate || (active && dgRate->isAncestorOf(active))) {
      EditRate();
    } else if (active == txtAccCode) {
      PickAccount();
    }
    // F7 is consumed even when neither control has focus. Passed on, it could travel up to a
    // parent that has the same filter and be handled twice.
    return true;
  }
  // Leaving the code box formats its text for display; with rewriting_ set, this does not run the
  // account check again.
  if (watched == txtAccCode && event->type() == QEvent::FocusOut && !rewriting_) {
    const QString shown = ModCommon::FormatNumberBlank(txtAccCode->text(), kCodePattern);
    if (shown != txtAccCode->text()) {
      rewriting_ = true;
      txtAccCode->setText(shown);
      rewriting_ = false;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Returns whether the report's data could be read, which decides if Run goes on. If no window of
// the expected type is created, the answer is true and the run continues without a report.
bool frmAdjustRate::ShowReport() {
  QPointer<QWidget> report = ModWindows::Create(QStringLiteral("frmPrintAdjustRate"), this);
  auto* dialog = qobject_cast<frmPrintAdjustRate*>(report.data());
  if (!dialog) {
    delete report.data();
    return true;
  }
  // Kept in a local because the dialog may be gone after exec(). The dialog is shown even when the
  // read failed.
  const bool read = dialog->Read();
  dialog->exec();
  // exec() runs an event loop in which the window may be deleted; the QPointer is then null, and
  // it is neither unregistered nor deleted a second time.
  if (report) {
    ModWindows::Unregister(report);
    delete report.data();
  }
  return read;
}

void frmAdjustRate::Run() {
  const bool post = chkAutoOPT->isChecked();
  // The period the user looks at the rates and the report for: the run refuses another.
  const int period = AdjustRateRun::PeriodToRun();
  if (period == 0) return;  // the reader has said so
  const AdjustRateInput::Options options{chkBill->isChecked(), chkPrintRate->isChecked(), txtAccCode->text(),
                                         txtSummary->text()};
  if (const std::optional<AdjustRateInput::Refusal> refusal = AdjustRateInput::Check(options)) {
    AdjustRateWarn(refusal->message);
    if (refusal->focus == AdjustRateInput::Field::AccountCode) txtAccCode->setFocus();
    if (refusal->focus == AdjustRateInput::Field::Summary) txtSummary->setFocus();
    return;
  }
  // A report that could not be read stops the run before any voucher is made.
  if (options.showReport && !ShowReport()) return;
  // With chkBill unticked the report is all there is to do, and the dialog stays open.
  if (!options.makeVouchers) return;

  // Declared outside the block so that the WaitCursor is destroyed before the result is announced.
  AdjustRateRun::Result result;
  {
    WaitCursor wait;
    // Only what this run saves is posted: the period's other vouchers keep their state.
    result = AdjustRateRun::Generate({txtAccCode->text(), txtSummary->text(), cmbBillType->currentText(), period}, post);
  }
  // Any other outcome leaves the dialog open with its input, so the user can change it and try
  // again.
  if (result.outcome == AdjustRateRun::Outcome::Saved || result.outcome == AdjustRateRun::Outcome::Zero) {
    VoucherNotice::Announce();
    accept();
  }
}
