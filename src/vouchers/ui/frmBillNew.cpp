/*
 * Builds and runs the voucher editor: a header, a grid of lines, totals, signatures and a command
 * bar. The lines live in sheet_, which WorkSheet displays and the VoucherSheet functions fill,
 * while header values pass between the widgets and a VoucherSheet::Header. The constructor makes
 * the widgets but reads no voucher; that waits for EnsureLoaded, so mode and id can be set in
 * between. InitBill then shows a stored voucher or prepares a blank one with a proposed id and
 * number. writing_ is up while code fills the header, so that the change handlers neither renumber
 * nor set isChanged_, the flag that makes closing ask about a save.
 */
#include "vouchers/ui/frmBillNew.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "widgets/NumberBox.h"
#include "widgets/ui/NumberBoxBehavior.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/User.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/ModBill.h"
#include "vouchers/ModBillType.h"
#include "vouchers/ui/EditorPopup.h"

namespace {

const QString kTitleOfOneType = QStringLiteral("记  账  凭  证");

// Captions by mode; a fixed-asset mode's caption replaces the mode's.
QString CaptionOfMode(const QString& mode) {
  // The comparison is exact, so SetMode passes an upper-case copy. A mode without a caption gives
  // an empty string, on which Load leaves the window title as it is.
  if (mode == QLatin1String("NEW")) return QStringLiteral("凭证输入");
  if (mode == QLatin1String("UPDATE")) return QStringLiteral("凭证修改");
  if (mode == QLatin1String("CHECK")) return QStringLiteral("凭证审核");
  if (mode == QLatin1String("POST")) return QStringLiteral("凭证记账");
  if (mode == QLatin1String("UNPOST")) return QStringLiteral("凭证冲销");
  if (mode == QLatin1String("UPDATEA")) return QStringLiteral("往来记账凭证修改");
  return QString();
}

// Empty for every other string, which Load takes as a sign to keep the caption of the plain mode.
QString CaptionOfAssetMode(const QString& gdzcMode) {
  if (gdzcMode == QLatin1String("GDZCAdd")) return QStringLiteral("凭证输入（固定资产增加）");
  if (gdzcMode == QLatin1String("GDZCCut")) return QStringLiteral("凭证输入（固定资产减少）");
  if (gdzcMode == QLatin1String("GDZCEdit")) return QStringLiteral("固定资产凭证修改");
  if (gdzcMode == QLatin1String("YSPJEdit")) return QStringLiteral("应收票据凭证修改");
  return QString();
}

QLabel* BillNewMakeLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QLineEdit* BillNewMakeBox(const QString& name, QWidget* parent, Qt::Alignment align = Qt::AlignLeft) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  // Vertical centring is added here, so callers pass a horizontal alignment alone.
  box->setAlignment(align | Qt::AlignVCenter);
  return box;
}

// A signature or total box: read-only, no frame of its own beyond a line under it.
QLineEdit* MakeShowBox(const QString& name, QWidget* parent, Qt::Alignment align) {
  QLineEdit* box = BillNewMakeBox(name, parent, align);
  box->setReadOnly(true);
  // Read-only boxes would still take the focus on Tab or a click; this keeps them out of the way
  // of entry.
  box->setFocusPolicy(Qt::NoFocus);
  box->setFrame(false);
  box->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; "
                                    "border-bottom: 1px solid #7a6a4f; }"));
  return box;
}

}  // namespace

frmBillNew::frmBillNew(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmBillNew"));
  setWindowTitle(QStringLiteral("记账凭证"));
  // Qt does not delete the window when a close is accepted; whoever holds it does that.
  setAttribute(Qt::WA_DeleteOnClose, false);
  sheet_ = new GridModel(this);
  // Filled before Build, because Build reaches ApplyToolbar by way of BuildToolbar. The model, in
  // turn, can be attached only after Build has made WorkSheet.
  toolbar_ = EditorCommands::InitialToolbar();
  Build();
  VoucherSheet::Prepare(*sheet_);
  WorkSheet->SetModel(sheet_);
  ConnectGrid();
  // Installed on the application, so this window's filter is offered the events of other objects
  // and windows too, not just its own.
  qApp->installEventFilter(this);
  ModWindows::Register(this);
}

// Taken off before the child widgets are destroyed, so that the events their teardown causes no
// longer come through this window.
frmBillNew::~frmBillNew() { qApp->removeEventFilter(this); }

// --- properties ---------------------------------------------------------------------------------

QString frmBillNew::Mode() const {
  // The default is stored on the first read, so an editor that was given no mode counts as NEW
  // from then on.
  if (mode_.isEmpty()) mode_ = QStringLiteral("NEW");
  return mode_;
}

// mode_ keeps the spelling it was given; only the lookup for the tip label folds case. UPDATEA is
// not in the list, so it leaves the label's text as it was.
void frmBillNew::SetMode(const QString& mode) {
  mode_ = mode;
  const QString upper = mode.toUpper();
  for (const char* tipped : {"NEW", "UPDATE", "CHECK", "POST", "UNPOST"}) {
    if (upper == QLatin1String(tipped)) lblTip->setText(CaptionOfMode(upper));
  }
}

// --- building -----------------------------------------------------------------------------------

void frmBillNew::Build() {
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Paper::Paint(Frame1);
  Frame1->setFrameShape(QFrame::Box);

  auto* frame = new QVBoxLayout(Frame1);
  frame->setContentsMargins(12, 8, 12, 8);
  frame->setSpacing(6);
  frame->addWidget(BuildHeader());

  WorkSheet = new SpreadGrid(Frame1);
  WorkSheet->setObjectName(QStringLiteral("WorkSheet"));
  WorkSheet->setContextMenuPolicy(Qt::NoContextMenu);
  // LayoutColumns shares out the viewport's width among the shown columns, so there is normally
  // nothing to scroll to sideways.
  WorkSheet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frame->addWidget(WorkSheet, 1);
  frame->addWidget(BuildFooter());
  connect(WorkSheet->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceTotals(); });

  BuildToolbar();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 0);
  outer->setSpacing(2);
  outer->addWidget(Frame1, 1);
  outer->addWidget(tbButtons);

  popup_ = new EditorPopup(this);
  connect(popup_, &EditorPopup::picked, this, [this](const QString&) { ApplyPopupPick(); });
  connect(popup_, &EditorPopup::selected, this, &frmBillNew::ShowPopupChoice);
  // At 15 twips to a pixel, 10755 / 15 = 717 and 7140 / 15 = 476.
  setMinimumSize(717, 476);  // 10755 x 7140 twips
}

QWidget* frmBillNew::BuildHeader() {
  auto* header = new QWidget(Frame1);
  auto* grid = new QGridLayout(header);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);

  lblTip = BillNewMakeLabel(QStringLiteral("lblTip"), QStringLiteral("凭证输入"), header);
  lblTip->setStyleSheet(QStringLiteral("color: #7a6a4f;"));
  grid->addWidget(lblTip, 0, 0, Qt::AlignLeft | Qt::AlignTop);

  lblTitle = BillNewMakeLabel(QStringLiteral("lblTitle"), kTitleOfOneType, header);
  QFont titleFont = lblTitle->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.9);
  titleFont.setBold(true);
  titleFont.setUnderline(true);
  lblTitle->setFont(titleFont);
  lblTitle->setAlignment(Qt::AlignCenter);
  lblTitle->setStyleSheet(QStringLiteral("QLabel { color: #8b1a1a; padding: 0 24px 2px 24px; }"));
  grid->addWidget(lblTitle, 0, 1, 2, 1, Qt::AlignHCenter | Qt::AlignVCenter);

  auto* right = new QGridLayout;
  right->setHorizontalSpacing(4);
  right->addWidget(BillNewMakeLabel(QStringLiteral("lblBillType"), QStringLiteral("凭证字"), header), 0, 0);
  DllBillType = new QComboBox(header);
  DllBillType->setObjectName(QStringLiteral("DllBillType"));
  DllBillType->setMinimumWidth(90);
  right->addWidget(DllBillType, 0, 1, 1, 2);
  right->addWidget(BillNewMakeLabel(QStringLiteral("lblBillNo"), QStringLiteral("凭证号"), header), 1, 0);
  txtNo = BillNewMakeBox(QStringLiteral("txtNo"), header, Qt::AlignRight);
  ModCommon::LimitTyping(txtNo, 8);
  right->addWidget(txtNo, 1, 1, 1, 2);
  grid->addLayout(right, 0, 2, 2, 1, Qt::AlignRight);

  auto* second = new QHBoxLayout;
  second->addWidget(BillNewMakeLabel(QStringLiteral("lblMasterID"), QStringLiteral("顺序号："), header));
  txtMasterID = BillNewMakeBox(QStringLiteral("txtMasterID"), header);
  // Disabled for the user, yet it is where the code keeps the id on show: ShownId and ReadHeader
  // read it back from this box.
  txtMasterID->setEnabled(false);
  txtMasterID->setMaximumWidth(90);
  second->addWidget(txtMasterID);
  second->addStretch(1);
  second->addWidget(BillNewMakeLabel(QStringLiteral("lblEnterDate"), QStringLiteral("日期："), header));
  txtEnterDate = new QDateEdit(header);
  txtEnterDate->setObjectName(QStringLiteral("txtEnterDate"));
  txtEnterDate->setCalendarPopup(true);
  txtEnterDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  second->addWidget(txtEnterDate);
  second->addStretch(1);
  second->addWidget(BillNewMakeLabel(QStringLiteral("lblAttachement"), QStringLiteral("附单据"), header));
  txtAttachment = BillNewMakeBox(QStringLiteral("txtAttachment"), header, Qt::AlignRight);
  ModCommon::LimitTyping(txtAttachment, 3);
  txtAttachment->setMaximumWidth(48);
  second->addWidget(txtAttachment);
  UDAttachement = new QWidget(header);
  UDAttachement->setObjectName(QStringLiteral("UDAttachement"));
  auto* steps = new QVBoxLayout(UDAttachement);
  steps->setContentsMargins(0, 0, 0, 0);
  steps->setSpacing(0);
  // +1 comes first so that the up arrow lands above the down arrow in the vertical layout.
  for (int delta : {1, -1}) {
    auto* step = new QToolButton(UDAttachement);
    step->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
    step->setFocusPolicy(Qt::NoFocus);
    step->setFixedSize(16, 11);
    connect(step, &QToolButton::clicked, this, [this, delta] {
      // A step that yields the same text does not touch the box, so its cursor stays put. A real
      // step goes through textChanged like typing and marks the voucher changed if it is editable.
      const QString stepped = VoucherSheet::StepAttachment(txtAttachment->text(), delta);
      if (stepped != txtAttachment->text()) txtAttachment->setText(stepped);
    });
    steps->addWidget(step);
  }
  second->addWidget(UDAttachement);
  second->addWidget(BillNewMakeLabel(QStringLiteral("lblPages"), QStringLiteral("张"), header));
  grid->addLayout(second, 2, 0, 1, 3);
  // Equal stretch on the outer columns, and none on the middle one, holds the title near the
  // centre whatever the width.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);

  // integerDigits matches the LimitTyping length set for each box above: 8 for the number, 3 for
  // the attachments. Change the two together.
  NumberBoxBehavior::Attach(txtNo, {.pattern = QStringLiteral("########"), .decimals = 0, .integerDigits = 8,
                                    .noMinus = true, .amount = false, .formatWhileTyping = false});
  NumberBoxBehavior::Attach(txtAttachment, {.pattern = QStringLiteral("########0"), .decimals = 0,
                                            .integerDigits = 3, .noMinus = true, .amount = false});

  connect(DllBillType, &QComboBox::currentIndexChanged, this, [this] {
    // FillBillTypes, PrepareNewVoucher and WriteHeader move this box as well. Without the check
    // each of them would renumber the voucher and mark it changed.
    if (writing_) return;
    // A new voucher, or a stored one in UPDATE, takes the next number of the chosen type.
    if (Mode() == QLatin1String("NEW") ||
        (Mode() == QLatin1String("UPDATE") && ModBill::IsBillExist(ShownId()))) {
      // This replaces a number typed by hand as well, since the number belongs to the type.
      RenumberForHeader();
    }
    SetTitleForType(DllBillType->currentText());
    isChanged_ = true;
    headerActive_ = true;
  });
  connect(txtNo, &QLineEdit::textChanged, this, [this] {
    if (writing_) return;
    isChanged_ = true;
    // Marks a number that did not come from the program; RenumberForHeader and WriteHeader set the
    // flag back to false.
    numberTouched_ = true;
  });
  connect(txtEnterDate, &QDateEdit::dateChanged, this, [this] {
    if (writing_) return;
    const QString mode = Mode();
    if ((mode == QLatin1String("NEW") || mode == QLatin1String("UPDATE")) && !ModBill::IsBillExist(ShownId())) {
      // Here a stored voucher keeps its number when its date changes, unlike a change of type in
      // UPDATE, which renumbers it.
      RenumberForHeader();
    }
    isChanged_ = true;
  });
  connect(txtAttachment, &QLineEdit::textChanged, this, [this] {
    // While the voucher cannot be typed into (shown for review or reversal) the box is only
    // reformatted as the focus passes through it: nothing the user changed.
    if (writing_ || !editable_) return;
    isChanged_ = true;
    headerActive_ = true;
  });
  return header;
}

QWidget* frmBillNew::BuildFooter() {
  auto* footer = new QWidget(Frame1);
  auto* rows = new QVBoxLayout(footer);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);

  // The totals sit under the amount columns; PlaceTotals places them.
  auto* totals = new QWidget(footer);
  totals->setObjectName(QStringLiteral("Totals"));
  // There is no layout inside this strip, so its height is fixed, with room for the 22 pixel
  // boxes. PlaceTotals finds the strip as the parent of txtDebitSum and measures from its left
  // edge, so the label and both boxes must stay direct children of it.
  totals->setFixedHeight(24);
  lblDebitSum = BillNewMakeLabel(QStringLiteral("lblDebitSum"), QStringLiteral("合计"), totals);
  txtDebitSum = MakeShowBox(QStringLiteral("txtDebitSum"), totals, Qt::AlignRight);
  txtCreditSum = MakeShowBox(QStringLiteral("txtCreditSum"), totals, Qt::AlignRight);
  for (QLineEdit* sum : {txtDebitSum, txtCreditSum}) {
    QFont bold = sum->font();
    bold.setBold(true);
    sum->setFont(bold);
  }
  rows->addWidget(totals);

  // The signature line: reviewer, poster, preparer.
  auto* signatures = new QHBoxLayout;
  signatures->addStretch(2);
  txtCheck = MakeShowBox(QStringLiteral("txtCheck"), footer, Qt::AlignHCenter);
  txtPost = MakeShowBox(QStringLiteral("txtPost"), footer, Qt::AlignHCenter);
  txtEnter = MakeShowBox(QStringLiteral("txtEnter"), footer, Qt::AlignHCenter);
  txtCashier = MakeShowBox(QStringLiteral("txtCashier"), footer, Qt::AlignHCenter);
  const std::pair<QLabel*, QLineEdit*> signs[] = {
      {BillNewMakeLabel(QStringLiteral("lblcheck"), QStringLiteral("审核："), footer), txtCheck},
      {BillNewMakeLabel(QStringLiteral("lblpost"), QStringLiteral("记账："), footer), txtPost},
      {BillNewMakeLabel(QStringLiteral("lblenter"), QStringLiteral("制表："), footer), txtEnter},
  };
  for (const auto& [label, box] : signs) {
    box->setMinimumWidth(120);
    signatures->addWidget(label);
    signatures->addWidget(box);
    signatures->addSpacing(24);
  }
  QLabel* cashier = BillNewMakeLabel(QStringLiteral("Label16"), QStringLiteral("出纳："), footer);
  // Hidden but still needed: ReadHeader and WriteHeader carry the cashier's name through this box.
  cashier->hide();
  txtCashier->hide();
  signatures->addWidget(cashier);
  signatures->addWidget(txtCashier);
  signatures->addStretch(1);
  rows->addLayout(signatures);
  return footer;
}

void frmBillNew::BuildToolbar() {
  tbButtons = new QToolBar(this);
  tbButtons->setObjectName(QStringLiteral("tbButtons"));
  tbButtons->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tbButtons->setMovable(false);
  tbButtons->setFocusPolicy(Qt::NoFocus);
  // Walks the entries in order and gives each action the same index in actions_. The actions start
  // without text; captions and enabled flags are held in toolbar_, and ApplyToolbar is called once
  // all the actions exist.
  for (int i = 0; i < EditorCommands::kEntryCount; ++i) {
    const auto entry = Entry(i);
    // A separator is a QAction too, so it fills its own slot and the indexes after it still match
    // the entries.
    QAction* action = EditorCommands::IsSeparator(entry) ? tbButtons->addSeparator() : tbButtons->addAction(QString());
    action->setObjectName(EditorCommands::Key(entry));
    actions_[size_t(i)] = action;
    if (!EditorCommands::IsSeparator(entry)) {
      connect(action, &QAction::triggered, this, [this, entry] { OnToolbar(entry); });
    }
  }
  ApplyToolbar();
}

// --- opening ------------------------------------------------------------------------------------

void frmBillNew::EnsureLoaded() {
  if (loaded_) return;
  // Raised before Load runs: Load can show a message box, and a show or DoNew arriving during it
  // must not load a second time.
  loaded_ = true;
  Load();
}

void frmBillNew::Load() {
  gdzcOldValue_.reset();
  isBillSaved_ = false;
  QString caption = CaptionOfMode(Mode());
  if (Mode() == QLatin1String("NEW")) {
    // InitBill(false) below leaves the date alone, so a new voucher gets its period-end date here.
    // writing_ stops dateChanged from asking for a number before the types are loaded;
    // PrepareNewVoucher asks for it later.
    writing_ = true;
    txtEnterDate->setDate(ModAccountWrap::GetCurrentRangeEndDate());
    writing_ = false;
  }
  if (const QString asset = CaptionOfAssetMode(gdzcMode_); !asset.isEmpty()) {
    caption = asset;
    // Has to come before InitBill, which chooses between a stored and a blank voucher by Mode. An
    // editor still in NEW would otherwise ignore masterId_ and start empty.
    if (gdzcMode_ == QLatin1String("GDZCEdit")) SetMode(QStringLiteral("UPDATE"));
  }
  if (!caption.isEmpty()) setWindowTitle(caption);
  popup_->ReloadExplanations();
  InitBill(false);
  InitGrid();
  setWindowIcon(ModCommon::GetIcon(QString()));
  headerActive_ = false;
  inDialog_ = false;
  // With period 12 closed a stored voucher's 新建 is not offered.
  if (ModAccountWrap::AccountWrap().IsRangeClosed(12) &&
      toolbar_[Entry::NewBill].caption == QStringLiteral("新建(F2)")) {
    toolbar_[Entry::NewBill].enabled = false;
    ApplyToolbar();
  }
}

void frmBillNew::InitGrid() {
  RefreshCommandState();
  sheet_->SetRedraw(false);
  // Sheet columns count from 1, so the last one is ColumnCount() itself. Hidden columns keep their
  // cells in the model.
  for (int col = VoucherSheet::kDetailId; col <= sheet_->ColumnCount(); ++col) sheet_->SetColumnHidden(col, true);
  // Hidden, not removed: RefreshTotals copies the sums out of this row into the boxes under the
  // grid.
  sheet_->SetRowHidden(VoucherSheet::TotalsRow(*sheet_), true);
  sheet_->SetRedraw(true);
  LayoutColumns();
  WorkSheet->setFocus();
}

void frmBillNew::FillBillTypes() {
  // writing_ ends up false here whatever it was before, so do not call this inside another stretch
  // that relies on it being true.
  writing_ = true;
  DllBillType->clear();
  if (const std::optional<QStringList> names = ModBillType::GetBillTypeNames()) DllBillType->addItems(*names);
  // A combo box selects its first item by itself when an empty list is filled. This undoes that,
  // so no type looks chosen until the voucher or the user supplies one. If the names could not be
  // read, the list stays empty.
  DllBillType->setCurrentIndex(-1);
  writing_ = false;
}

// A stored voucher is opened only when the mode is not NEW and masterId_ is set; UPDATE with id 0
// also ends in a blank voucher. resetDate matters to the blank one alone.
void frmBillNew::InitBill(bool resetDate) {
  FillBillTypes();
  if (Mode() != QLatin1String("NEW") && masterId_ != 0) {
    const std::optional<std::optional<ClsBillMaster>> bill = ModBill::OpenBill(masterId_);
    // Two levels of answer: an empty outer optional means the read failed, an empty inner one that
    // no voucher has this id. Both return early, leaving the lines on screen and isChanged_ as
    // they were.
    if (!bill) return;
    if (!*bill) {
      ModCommon::ShowMsg(QStringLiteral("该凭证不存在，请确认顺序号。"), Msg::Exclamation);
      return;
    }
    ShowBill(**bill);
  } else {
    PrepareNewVoucher(resetDate);
  }
  // Cleared last, so that nothing done while filling the window counts as the user's change.
  isChanged_ = false;
}

void frmBillNew::PrepareNewVoucher(bool resetDate) {
  // What a cell editor still holds was typed into the voucher being dropped.
  WorkSheet->DiscardEdit();
  writing_ = true;
  showsStored_ = false;
  gdzcOldValue_.reset();
  // Only a proposal: nothing is reserved, and RenewIfProposing replaces it when a voucher is
  // written under the same id.
  const std::optional<qint32> id = ModBill::ProposedMasterId();
  txtMasterID->setText(id ? QString::number(*id) : QString());
  // A single type is chosen without asking. With several, none is selected and the user has to
  // pick.
  DllBillType->setCurrentIndex(DllBillType->count() == 1 ? 0 : -1);
  // Without resetDate the date already in the box stays, so consecutive vouchers can share it.
  if (resetDate) txtEnterDate->setDate(ModAccountWrap::GetCurrentRangeEndDate());
  txtAttachment->setText(QStringLiteral("0"));
  txtAttachment->setCursorPosition(0);
  VoucherSheet::Clear(*sheet_);
  typedAccount_.reset();
  sheet_->SetRowHidden(VoucherSheet::TotalsRow(*sheet_), true);
  txtCreditSum->clear();
  txtDebitSum->clear();
  txtCashier->clear();
  txtCheck->clear();
  txtPost->clear();
  const ClsUser* user = ModCommon::CurrentUser();
  txtEnter->setText(user ? user->UserName : QString());
  writing_ = false;
  // With no type selected this does nothing, and the title of the previous voucher's type remains.
  SetTitleForType(DllBillType->currentText());
  RenumberForHeader();
  RefreshTotals();
}

// VoucherSheet::ShowBill fills the sheet and the header struct in one pass and returns the value
// kept in gdzcOldValue_. The header then reaches the widgets through WriteHeader, whose writing_
// guard keeps the stored number from being replaced.
void frmBillNew::ShowBill(const ClsBillMaster& bill) {
  VoucherSheet::Header header;
  sheet_->SetRedraw(false);
  gdzcOldValue_ = VoucherSheet::ShowBill(*sheet_, header, bill);
  typedAccount_.reset();
  sheet_->SetRowHidden(VoucherSheet::TotalsRow(*sheet_), true);
  sheet_->SetRedraw(true);
  WriteHeader(header);
  showsStored_ = true;
  RefreshTotals();
}

// The counterpart of WriteHeader: a header field added to one belongs in the other. Texts are
// handed over as they stand in the boxes, untrimmed.
VoucherSheet::Header frmBillNew::ReadHeader() const {
  VoucherSheet::Header header;
  header.masterId = txtMasterID->text();
  header.typeName = DllBillType->currentIndex() < 0 ? QString() : DllBillType->currentText();
  header.no = txtNo->text();
  header.enterDate = txtEnterDate->date();
  header.attachment = txtAttachment->text();
  header.enter = txtEnter->text();
  header.checked = txtCheck->text();
  header.post = txtPost->text();
  header.cashier = txtCashier->text();
  return header;
}

void frmBillNew::WriteHeader(const VoucherSheet::Header& header) {
  writing_ = true;
  txtMasterID->setText(header.masterId);
  // A type name missing from the list gives index -1, so nothing is selected; the title is still
  // set from the name itself at the end.
  DllBillType->setCurrentIndex(DllBillType->findText(header.typeName, Qt::MatchExactly));
  txtNo->setText(header.no);
  numberTouched_ = false;
  txtAttachment->setText(header.attachment);
  // An invalid date leaves the box at the date it already shows.
  if (header.enterDate.isValid()) txtEnterDate->setDate(header.enterDate);
  txtEnter->setText(header.enter);
  txtCashier->setText(header.cashier);
  txtCheck->setText(header.checked);
  txtPost->setText(header.post);
  writing_ = false;
  SetTitleForType(header.typeName);
}

void frmBillNew::SetTitleForType(const QString& typeName) {
  if (typeName.trimmed().isEmpty()) return;
  lblTitle->setText(ModBillType::GetBillTitle(typeName));
}

// The number the chosen type takes next in the month of the date; with no type chosen, code -1.
void frmBillNew::RenumberForHeader() {
  const QString typeName = DllBillType->currentIndex() < 0 ? QString() : DllBillType->currentText();
  const qint16 code = ModBillType::GetBillTypeCode(typeName, 0);
  const qint32 no = ModBill::GetNewBillNo(code, txtEnterDate->date());
  // A negative answer means there is no number to use; the box and numberTouched_ stay as they
  // were.
  if (no < 0) return;
  // The old value is restored rather than set to false, so a caller that is itself filling the
  // header stays guarded afterwards.
  const bool was = writing_;
  writing_ = true;
  txtNo->setText(QString::number(no));
  numberTouched_ = false;
  writing_ = was;
}

// An empty or non-numeric box gives 0.
qint32 frmBillNew::ShownId() const { return txtMasterID->text().trimmed().toInt(); }

// Both tests are needed. A new voucher proposing id 57 is still unsaved when another window stores
// its own 57, and a voucher shown from the store may have been deleted since.
bool frmBillNew::ShowsStoredVoucher() const { return showsStored_ && ModBill::IsBillExist(ShownId()); }

void frmBillNew::DoNew(bool resetDate) {
  // Load has to be over before the blank voucher is made; left to the first show, it would run
  // afterwards and replace what is prepared here.
  EnsureLoaded();
  InitBill(resetDate);
  RefreshCommandState();
  // In the other modes InitBill has just read the stored voucher again, if there is an id, and
  // nothing more is to be done.
  if (Mode() != QLatin1String("NEW")) return;
  // Entry starts again at line 1's explanation, as at the load: where the last voucher ended (a
  // detail button, a line that is gone) would take the next keys somewhere else.
  FocusFirstCell();
  if ((gdzcMode_ == QLatin1String("GDZCAdd") || gdzcMode_ == QLatin1String("GDZCCut")) && assetCard_) {
    writing_ = true;
    txtEnterDate->setDate(ModAccountWrap::GetCurrentRangeEndDate());
    // A fixed-asset voucher is dated at the end of the current period, and the user cannot move
    // it.
    txtEnterDate->setEnabled(false);
    VoucherSheet::PrefillAssetLine(*sheet_, gdzcMode_ == QLatin1String("GDZCAdd"), assetCard_->name,
                                   assetCard_->accountCode, assetCard_->value);
    writing_ = false;
    // writing_ kept dateChanged from renumbering, so the number for the new date is fetched here,
    // and the totals follow the prefilled line.
    RenumberForHeader();
    RefreshTotals();
  }
}

// Takes a fresh id and number for an unsaved voucher and leaves its lines, date and type alone. A
// stored voucher keeps what it has.
void frmBillNew::RenewUnsaved() {
  if (ShowsStoredVoucher()) return;
  writing_ = true;
  const std::optional<qint32> id = ModBill::ProposedMasterId();
  txtMasterID->setText(id ? QString::number(*id) : QString());
  writing_ = false;
  RenumberForHeader();
  RefreshCommandState();
}

void frmBillNew::RenewIfProposing(qint64 writtenId) {
  if (ShowsStoredVoucher()) return;
  bool ok = false;
  const qint64 proposed = txtMasterID->text().trimmed().toLongLong(&ok);
  // With 57 proposed, a voucher written as 57 forces a new proposal, while one written as 56
  // changes nothing. The ok flag keeps an empty box from matching an id of 0.
  if (ok && proposed == writtenId) RenewUnsaved();
}

// --- totals and layout --------------------------------------------------------------------------

void frmBillNew::RefreshTotals() {
  // Nothing is added up here: the texts are copied from the totals row, so the sheet must be up to
  // date before this is called.
  const int totals = VoucherSheet::TotalsRow(*sheet_);
  txtDebitSum->setText(sheet_->Text(totals, VoucherSheet::kDebit));
  txtCreditSum->setText(sheet_->Text(totals, VoucherSheet::kCredit));
}

// Column 1 takes what the others leave: 2 takes 0.14 of the grid, 3 0.2, 4 and 5 0.162 each.
void frmBillNew::LayoutColumns() {
  // layingOut_ stops a resize set off by the new column widths from starting the layout again from
  // inside itself.
  if (!WorkSheet || layingOut_) return;
  layingOut_ = true;
  laidOutWidth_ = WorkSheet->viewport()->width();
  const int button = 18;
  const int width = std::max(300, WorkSheet->viewport()->width());
  // Widths are worked out in pixels but the sheet takes them in characters: at 8 pixels a
  // character, 140 pixels become 17.5. The minimum of 1 prevents a division by zero.
  const double perChar = std::max(1, WorkSheet->ColumnPixels(1.0));
  const auto chars = [perChar](double px) { return px / perChar; };
  const double code = std::round(0.14 * width);
  const double name = std::round(0.2 * width);
  const double amount = std::round(0.162 * width);
  // In a viewport 1000 wide: 1000 - 18 - 2 - 140 - 200 - 2 * 162 = 316. At the floor of 300 it is
  // 300 - 20 - 42 - 60 - 2 * 49 = 80, so the column never drops to zero or below.
  const double explanation = width - button - 2 - code - name - 2 * amount;
  sheet_->SetRedraw(false);
  sheet_->SetColumnWidth(VoucherSheet::kExplanation, chars(explanation));
  sheet_->SetColumnWidth(VoucherSheet::kAccountCode, chars(code));
  sheet_->SetColumnWidth(VoucherSheet::kAccountName, chars(name));
  sheet_->SetColumnWidth(VoucherSheet::kDebit, chars(amount));
  sheet_->SetColumnWidth(VoucherSheet::kCredit, chars(amount));
  sheet_->SetColumnWidth(VoucherSheet::kDetailButton, chars(button));
  sheet_->SetRedraw(true);
  PlaceTotals();
  layingOut_ = false;
}

// The totals stand under their columns, "合计" just before them; they follow the columns wherever
// the grid draws them (a figure too wide for its column widens it where the grid has room).
void frmBillNew::PlaceTotals() {
  if (!WorkSheet || !txtDebitSum) return;
  QWidget* totals = txtDebitSum->parentWidget();
  // The grid and the totals strip have different parents, so both positions are mapped to Frame1,
  // which contains them, and subtracted. A column at 500 in a viewport starting at 14, with the
  // strip at 12, gives 502. Sheet columns count from 1 and view columns from 0, hence col - 1.
  const auto left = [&](int col) {
    return WorkSheet->viewport()->mapTo(Frame1, QPoint(WorkSheet->columnViewportPosition(col - 1), 0)).x() -
           totals->mapTo(Frame1, QPoint(0, 0)).x();
  };
  txtDebitSum->setGeometry(left(VoucherSheet::kDebit), 0, WorkSheet->columnWidth(VoucherSheet::kDebit - 1), 22);
  txtCreditSum->setGeometry(left(VoucherSheet::kCredit), 0, WorkSheet->columnWidth(VoucherSheet::kCredit - 1), 22);
  lblDebitSum->adjustSize();
  // Placed from its right edge, 8 pixels before the debit box, so it has to take its size first.
  lblDebitSum->move(txtDebitSum->x() - lblDebitSum->width() - 8, 3);
}

void frmBillNew::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutColumns();
}

// --- showing, activation, closing ---------------------------------------------------------------

void frmBillNew::showEvent(QShowEvent* event) {
  // Loading comes before the window appears. Later shows pass through here too, but EnsureLoaded
  // then returns at once.
  EnsureLoaded();
  QWidget::showEvent(event);
  ModWindows::WatchActivation(this, [this] { Activated(); });
  // Repeated after the show, because widths worked out earlier may rest on a viewport that had not
  // yet got its final size.
  LayoutColumns();
}

// After a save, coming back to the window starts a new voucher, but never over what is typed.
void frmBillNew::Activated() {
  if (isMinimized() || ModWindows::IsChildClosing()) return;
  popup_->ReloadExplanations();
  // DoNew(false) keeps the date in the box for the next voucher.
  if (isBillSaved_ && !VoucherSheet::HasInput(*sheet_) && !ShowsStoredVoucher()) DoNew(false);
}

// A state that cannot be read is reported and counts as not editable, so typing is refused.
// closeEvent takes the opposite side and still offers to save.
bool frmBillNew::MayTypeInto() const {
  const std::optional<bool> editable = ModBill::IsBillEditable(txtMasterID->text());
  if (!editable) ModCommon::ShowInternalError();
  return editable.value_or(false);
}

void frmBillNew::closeEvent(QCloseEvent* event) {
  HidePopup();
  const qint32 id = ShownId();
  // A state that cannot be read still asks: the changes are the user's to keep, and the save tells
  // why it cannot store them.
  if (closeRequested_ || ModBill::IsRedBill(id) || ModBill::IsBillEditable(txtMasterID->text()) == false ||
      !isChanged_) {
    // Closes without a question. An optional without a value is not equal to false, so an
    // unreadable state does not end up here unless another condition holds.
    event->accept();
    return;
  }
  inDialog_ = true;
  const int answer =
      ModCommon::ShowMsg(QStringLiteral("是否保存当前凭证？"), Msg::YesNo + Msg::Question);
  inDialog_ = false;
  // Any answer other than Yes closes the window and drops the changes.
  if (answer != Msg::Yes) {
    event->accept();
    return;
  }
  if (!ModBill::CheckBillMonthOpen(txtEnterDate->date())) {
    // In a month that is not open the save is not even tried; the window stays with everything
    // typed.
    event->ignore();
    return;
  }
  // Up only while this save runs, and lowered whether or not it succeeds, so a later save from the
  // open window does not count as a closing one.
  closingAfterSave_ = true;
  const bool saved = DoSave();
  closingAfterSave_ = false;
  // A save that did not go through keeps the window open, so the entries are still there to
  // correct.
  saved ? event->accept() : event->ignore();
}
