/*
 * Collects the conditions for a voucher search and opens the result list with them. The
 * constructor creates the controls first, then fills in the voucher types and dates and hides the
 * advanced panel. Filter() turns the controls into a BillFilter and SetFilter() puts one back, so
 * a search can be taken up again where it was left. Query() ties these together: it checks the
 * dates, unloads an open list, reads the filter, closes the dialog and only then opens the new
 * list. The search mode is kept beside the controls and travels inside the filter.
 */
#include "vouchers/ui/frmBillSearch.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/AppState.h"
#include "widgets/ui/frmLoading.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WaitCursor.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "masterdata/ui/RestrictedEdit.h"
#include "vouchers/ModBillType.h"
#include "vouchers/ui/frmBillCheck.h"

namespace {

// Shared by the pickers' display and the date texts of the filter: Filter() writes 5 March 2024 as
// "2024-03-05" and SetFilter() parses it by the same pattern. Changing one use alone would break
// the way back.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QLineEdit* BillSearchBox(RestrictedEdit::Keys keys, const char* name, int maxLength, QWidget* parent) {
  auto* box = Paper::Named(new RestrictedEdit(keys, parent), name);
  ModCommon::LimitTyping(box, maxLength);
  return box;
}

QDateEdit* DatePicker(const char* name, QWidget* parent) {
  auto* picker = Paper::Named(new QDateEdit(parent), name);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat(kDateFormat);
  return picker;
}

QLabel* BillSearchCaption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// Build() must come first, as the calls after it use the control pointers it sets.
// ShowAdvanced(false) runs while the dialog is still invisible, so it moves no focus.
frmBillSearch::frmBillSearch(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmBillSearch"));
  setWindowTitle(QStringLiteral("凭证查询"));
  ModCommon::MakeFixedDialog(this);
  Build();
  FillBillTypes();
  SetDefaultDates();
  ShowAdvanced(false);
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

void frmBillSearch::Build() {
  Paper::Paint(this);
  lblTip = Paper::Named(new QLabel(QStringLiteral("凭证查询"), this), "lblTip");
  QFont title = lblTip->font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() + 3);
  lblTip->setFont(title);

  btnQuery = ModCommon::MakeRowButton("btnQuery", QStringLiteral("查询(&F)"), this, 96);
  btnHightSelect = ModCommon::MakeRowButton("btnHightSelect", QStringLiteral("高级(&P)"), this, 96);
  btnBack = ModCommon::MakeRowButton("btnBack", QStringLiteral("返回查询条件(&H)"), this, 96);
  btnClose = ModCommon::MakeRowButton("btnClose", QStringLiteral("关闭(F12)"), this, 96);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {btnQuery, btnHightSelect, btnBack, btnClose}) buttons->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 14);
  layout->setSpacing(10);
  layout->addWidget(lblTip);
  layout->addWidget(BuildMain());
  layout->addWidget(BuildAdvanced());
  layout->addLayout(buttons);
  // Ties the window to the layout's size hint, so it grows and shrinks by itself when
  // ShowAdvanced() shows or hides PanSelect.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Tab walks the conditions in reading order, then the buttons; hidden controls are passed by.
  QWidget* order[] = {cbBillType,  DTPickerDateFrom, DTPickerDateTo, txtAccountCode,  txtNo,         cbStatus,
                      txtEnter,    txtPost,          txtDepartmentID, txtClerkID,     txtCustomerID, txtProjectID,
                      txtAccName,  btnQuery,         btnHightSelect, btnBack,         btnClose};
  // Links neighbours pairwise, 17 controls by 16 calls. It has to follow BuildMain() and
  // BuildAdvanced(), since the condition pointers are null until then.
  for (std::size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);

  // The result can be dropped here: on false the dialog simply stays open with its conditions.
  connect(btnQuery, &QPushButton::clicked, this, [this] { Query(); });
  connect(btnHightSelect, &QPushButton::clicked, this, [this] { ShowAdvanced(true); });
  connect(btnBack, &QPushButton::clicked, this, [this] { ShowAdvanced(false); });
  connect(btnClose, &QPushButton::clicked, this, &frmBillSearch::CloseDialog);
  // Picking a day moves on, as closing the calendar with a key would.
  for (QDateEdit* picker : {DTPickerDateFrom, DTPickerDateTo}) {
    // calendarWidget() is null unless the calendar popup is on, which DatePicker() sees to. The
    // zero timer sends the Tab after the click has been handled, and with the dialog as its
    // context it does not fire once the dialog is gone.
    connect(picker->calendarWidget(), &QCalendarWidget::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { ModSendKey::SendTab(this); }); });
  }
  // Enter moves on as Tab does (a focused button is pressed).
  ModDialogKeys::Install(this, {});
  ModDialogKeys::CloseKeys(this, [this] { CloseDialog(); });
}

QWidget* frmBillSearch::BuildMain() {
  Frame1 = Paper::Named(new QGroupBox(QStringLiteral("查询条件"), this), "Frame1");
  Paper::Paint(Frame1);
  cbBillType = Paper::Named(new QComboBox(Frame1), "cbBillType");
  cbBillType->setPlaceholderText(QStringLiteral("全部类型"));
  DTPickerDateFrom = DatePicker("DTPickerDateFrom", Frame1);
  DTPickerDateTo = DatePicker("DTPickerDateTo", Frame1);
  txtAccountCode = BillSearchBox(RestrictedEdit::Keys::Digits, "txtAccountCode", 12, Frame1);

  auto* grid = new QGridLayout(Frame1);
  grid->setContentsMargins(12, 10, 12, 10);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  grid->addWidget(BillSearchCaption(QStringLiteral("凭证类型："), Frame1), 0, 0);
  grid->addWidget(cbBillType, 0, 1);
  grid->addWidget(BillSearchCaption(QStringLiteral("科目编号："), Frame1), 0, 2);
  grid->addWidget(txtAccountCode, 0, 3);
  grid->addWidget(BillSearchCaption(QStringLiteral("制表日期："), Frame1), 1, 0);
  grid->addWidget(DTPickerDateFrom, 1, 1);
  grid->addWidget(BillSearchCaption(QStringLiteral("到："), Frame1), 1, 2);
  grid->addWidget(DTPickerDateTo, 1, 3);
  // The list type is spelled out because the controls are of different classes, from which no
  // common element type can be deduced.
  for (QWidget* box : std::initializer_list<QWidget*>{cbBillType, DTPickerDateFrom, DTPickerDateTo, txtAccountCode})
    box->setFixedWidth(130);
  return Frame1;
}

QWidget* frmBillSearch::BuildAdvanced() {
  PanSelect = Paper::Named(new QGroupBox(QStringLiteral("高级查询条件"), this), "PanSelect");
  Paper::Paint(PanSelect);
  using Keys = RestrictedEdit::Keys;
  txtNo = BillSearchBox(Keys::Digits, "txtNo", 10, PanSelect);
  cbStatus = Paper::Named(new QComboBox(PanSelect), "cbStatus");
  cbStatus->addItems({QStringLiteral("所有状态"), QStringLiteral("初始"), QStringLiteral("审核"), QStringLiteral("记账")});
  cbStatus->setPlaceholderText(QStringLiteral("所有状态"));
  // Adding the items selected the first one; -1 shows the placeholder instead. Filter() passes the
  // index on unchanged, so an untouched box gives -1, the first entry 0 and the three states 1 to
  // 3.
  cbStatus->setCurrentIndex(-1);
  txtEnter = BillSearchBox(Keys::NoQuote, "txtEnter", 10, PanSelect);
  txtPost = BillSearchBox(Keys::NoQuote, "txtPost", 10, PanSelect);
  txtDepartmentID = BillSearchBox(Keys::AlphaNum, "txtDepartmentID", 10, PanSelect);
  txtClerkID = BillSearchBox(Keys::AlphaNum, "txtClerkID", 10, PanSelect);
  txtCustomerID = BillSearchBox(Keys::AlphaNum, "txtCustomerID", 10, PanSelect);
  txtProjectID = BillSearchBox(Keys::AlphaNum, "txtProjectID", 10, PanSelect);
  txtAccName = BillSearchBox(Keys::NoQuote, "txtAccName", 20, PanSelect);

  auto* grid = new QGridLayout(PanSelect);
  grid->setContentsMargins(12, 10, 12, 10);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  const std::pair<QString, QWidget*> cells[] = {
      {QStringLiteral("凭证号："), txtNo},           {QStringLiteral("凭证状态："), cbStatus},
      {QStringLiteral("制表："), txtEnter},          {QStringLiteral("记账："), txtPost},
      {QStringLiteral("部门编号："), txtDepartmentID}, {QStringLiteral("人员编号："), txtClerkID},
      {QStringLiteral("往来编号："), txtCustomerID},   {QStringLiteral("项目编号："), txtProjectID}};
  int k = 0;
  // Two caption and box pairs share a row of four columns. For k = 5 that is row 2, caption in
  // column 2, box in column 3. The eight pairs fill rows 0 to 3, which is why the account name
  // below goes to row 4; another pair here would collide with it.
  for (const auto& [text, box] : cells) {
    grid->addWidget(BillSearchCaption(text, PanSelect), k / 2, (k % 2) * 2);
    grid->addWidget(box, k / 2, (k % 2) * 2 + 1);
    box->setFixedWidth(130);
    ++k;
  }
  grid->addWidget(BillSearchCaption(QStringLiteral("科目名称："), PanSelect), 4, 0);
  grid->addWidget(txtAccName, 4, 1, 1, 3);
  return PanSelect;
}

void frmBillSearch::FillBillTypes() {
  cbBillType->clear();
  if (const std::optional<QStringList> names = ModBillType::GetBillTypeNames()) {
    cbBillType->addItems(*names);
  } else {
    ModCommon::MsgBox(QStringLiteral("凭证类型无法读取。"), Msg::OKOnly);
  }
  // Goes in after the names, and also when they could not be read, so index 0 is the "all types"
  // entry in both cases and real types start at 1. Filter() relies on this.
  cbBillType->insertItem(0, QStringLiteral("全部类型"));
  cbBillType->setCurrentIndex(-1);
}

void frmBillSearch::SetDefaultDates() {
  const BillQuery::DateRange range = BillQuery::DefaultDates();
  // An invalid default leaves the picker on the date it already has.
  if (range.from.isValid()) DTPickerDateFrom->setDate(range.from);
  if (range.to.isValid()) DTPickerDateTo->setDate(range.to);
}

void frmBillSearch::SetSearchMode(const QString& mode) {
  // Stored before the caption is looked up, so a mode without a caption still reaches the filter.
  searchMode_ = mode;
  const QString caption = BillQuery::ModeCaption(mode);
  if (caption.isEmpty()) return;
  setWindowTitle(caption);
  lblTip->setText(caption);
}

void frmBillSearch::ShowAdvanced(bool advanced) {
  advanced_ = advanced;
  // What was typed on the hidden panel stays in force.
  PanSelect->setVisible(advanced);
  btnHightSelect->setVisible(!advanced);
  btnBack->setVisible(advanced);
  if (advanced) {
    // The button just pressed is now hidden, so the focus goes to the one that took its place.
    // This must follow the visibility changes, as a hidden button cannot take the focus.
    btnBack->setFocus();
  } else if (isVisible()) {
    btnHightSelect->setFocus();
  }
}

void frmBillSearch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!firstShow_) return;
  // Centring and the first focus happen once; a later show keeps the place the user moved the
  // window to.
  firstShow_ = false;
  ModCommon::CenterForm(this);
  if (cbBillType->isEnabled()) cbBillType->setFocus();
}

BillQuery::BillFilter frmBillSearch::Filter() const {
  BillQuery::BillFilter filter;
  filter.billTypeIndex = cbBillType->currentIndex();
  // Index -1 (nothing chosen) and 0 (all types) both give an empty type; index 3 gives the third
  // name read.
  filter.billType = filter.billTypeIndex > 0 ? cbBillType->currentText() : QString();
  filter.dateFrom = DTPickerDateFrom->date().toString(kDateFormat);
  filter.dateTo = DTPickerDateTo->date().toString(kDateFormat);
  filter.accountCode = txtAccountCode->text();
  filter.accName = txtAccName->text();
  filter.projectId = txtProjectID->text();
  filter.status = cbStatus->currentIndex();
  filter.departmentId = txtDepartmentID->text();
  filter.customerId = txtCustomerID->text();
  filter.no = txtNo->text();
  filter.clerkId = txtClerkID->text();
  filter.enter = txtEnter->text();
  filter.post = txtPost->text();
  filter.mode = searchMode_;
  return filter.Trimmed();
}

// The voucher type is restored by its position in the box, not by its name. Values for the
// advanced panel are filled in without opening it.
void frmBillSearch::SetFilter(const BillQuery::BillFilter& filter) {
  SetSearchMode(filter.mode);
  // -1 is allowed and brings the placeholder back. With five names the box has six entries, so 5
  // is taken and 6 leaves the selection alone.
  if (filter.billTypeIndex >= -1 && filter.billTypeIndex < cbBillType->count()) {
    cbBillType->setCurrentIndex(filter.billTypeIndex);
  }
  if (const QDate from = QDate::fromString(filter.dateFrom, kDateFormat); from.isValid()) DTPickerDateFrom->setDate(from);
  if (const QDate to = QDate::fromString(filter.dateTo, kDateFormat); to.isValid()) DTPickerDateTo->setDate(to);
  txtAccountCode->setText(filter.accountCode);
  txtAccName->setText(filter.accName);
  txtProjectID->setText(filter.projectId);
  txtDepartmentID->setText(filter.departmentId);
  txtCustomerID->setText(filter.customerId);
  txtNo->setText(filter.no);
  txtClerkID->setText(filter.clerkId);
  txtEnter->setText(filter.enter);
  txtPost->setText(filter.post);
  if (filter.status >= -1 && filter.status < cbStatus->count()) cbStatus->setCurrentIndex(filter.status);
}

bool frmBillSearch::Query() {
  const QString refused = BillQuery::DateRangeError(DTPickerDateFrom->date(), DTPickerDateTo->date());
  if (!refused.isEmpty()) {
    ModCommon::MsgBox(refused, Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
    return false;
  }
  // At most one result list: an open one goes first (it may ask about its editor's changes).
  if (QWidget* open = ModWindows::FindLoaded(QStringLiteral("frmBillCheck")); open && !ModWindows::Unload(open)) {
    // The open list refused to go, so the dialog stays and nothing has been changed.
    return false;
  }
  // Read before accept(), which may delete the dialog and its controls.
  const BillQuery::BillFilter filter = Filter();
  // From here on, closing a keyboard-wizard window unloads it instead of hiding it.
  ModCommon::SetKeepWizardsLoaded(0);
  WaitCursor wait;
  accept();
  // The callback captures the local filter and not the dialog, so it does not matter whether the
  // dialog still exists. As the capture is by reference, it has to run before Query() returns.
  frmLoading::ShowForm([&filter] { frmBillCheck::Open(filter); });
  return true;
}

// Shown modally, the opener unloads the dialog once it returns; shown modeless, it goes itself
// (done() deletes a dialog that is to be deleted on close).
void frmBillSearch::CloseDialog() { reject(); }
