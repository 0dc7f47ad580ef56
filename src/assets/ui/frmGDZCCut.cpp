/*
 * Takes the date and method of an asset's disposal, puts them on the card and leads on to the
 * voucher. The opener sets the card, then calls Open, which loads the labels, the date and the
 * methods before the window shows. Confirming checks the input against freshly read facts and
 * changes the card in memory; the card's disposal date and voucher number then decide which
 * voucher buttons show and work. When the voucher window reports a save, the card is read again
 * and the buttons follow. Each activation also refills the methods unless skipReload_ holds that
 * back once.
 */
#include "assets/ui/frmGDZCCut.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/TabManager.h"
#include "widgets/ui/DateBoxes.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "assets/ui/frmType.h"
#include "data/DamagedSet.h"
#include "data/Messages.h"
#include "vouchers/ui/frmBillNew.h"

namespace {

const QString kGDZCCutCaption = QStringLiteral("固定资产减少");
// cmdCreateBill_Click finds an open voucher window by this caption, so it has to equal the title
// that window carries.
const QString kCutBillCaption = QStringLiteral("凭证输入（固定资产减少）");
// Handed to the code-list window as its typeValue and compared again in getComboTypeItem when the
// methods are to be reloaded.
const QString kCutTypeKey = QStringLiteral("GDZCCutType");
const QString kList = QStringLiteral("frmGDZCList");

}  // namespace

frmGDZCCut::frmGDZCCut(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmGDZCCut"));
  setWindowTitle(kGDZCCutCaption);
  Build();
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

frmGDZCCut::~frmGDZCCut() = default;

// Defined here because QPointer needs the complete frmBillNew to give back its pointer. The result
// is null once that window has been deleted.
frmBillNew* frmGDZCCut::BillWindow() const { return bill_; }

void frmGDZCCut::Build() {
  Paper::Paint(this);
  Label4 = Paper::Named(new QLabel(kGDZCCutCaption, this), "Label4");
  QFont title = Label4->font();
  title.setFamily(QStringLiteral("宋体"));
  title.setPointSize(12);
  title.setBold(true);
  Label4->setFont(title);
  Line2 = Paper::Named(new QFrame(this), "Line2");
  Line2->setFrameShape(QFrame::HLine);
  Line2->setLineWidth(2);
  Label3 = Paper::Named(new QLabel(QStringLiteral("*请先关闭凭证输入（固定资产减少）窗体,再点击生成凭证按钮*"), this), "Label3");
  QPalette red = Label3->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  Label3->setPalette(red);
  // The hint keeps its place while hidden, so that the fields do not jump when it shows.
  QSizePolicy keep = Label3->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  Label3->setSizePolicy(keep);
  Label3->hide();

  // The fields inside the drawn box (Line1, Line3, Line4, Line5 of the design).
  Frame1 = Paper::Named(new QFrame(this), "Frame1");
  Frame1->setFrameShape(QFrame::Box);
  Frame1->setLineWidth(1);
  LabelGDZCId = Paper::Named(new QLabel(QStringLiteral("固定资产编号："), Frame1), "LabelGDZCId");
  LabelGDZCName = Paper::Named(new QLabel(QStringLiteral("固定资产名称："), Frame1), "LabelGDZCName");
  // A QLabel guesses the format by itself: a name such as "<b>A</b>" would lose its tags and show
  // in bold.
  for (QLabel* label : {LabelGDZCId, LabelGDZCName}) label->setTextFormat(Qt::PlainText);
  Label1 = Paper::Named(new QLabel(QStringLiteral("减少日期："), Frame1), "Label1");
  DTPickerGDZCCutDate = Paper::Named(new QDateEdit(Frame1), "DTPickerGDZCCutDate");
  DTPickerGDZCCutDate->setCalendarPopup(true);
  DTPickerGDZCCutDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  Label2 = Paper::Named(new QLabel(QStringLiteral("减少方式："), Frame1), "Label2");
  ComboGDZCCutType = Paper::Named(new QComboBox(Frame1), "ComboGDZCCutType");
  // With free typing ruled out, the current text is one of the loaded names or empty, which the
  // lookup by name in cmdConfirm_Click builds on.
  ComboGDZCCutType->setEditable(false);
  cmdGDZCCutTypeList = Paper::Named(new QPushButton(QStringLiteral("..."), Frame1), "cmdGDZCCutTypeList");
  cmdGDZCCutTypeList->setAutoDefault(false);
  cmdGDZCCutTypeList->setFixedWidth(ModCommon::TwipsToPixels(255) + 10);
  for (QWidget* box : {static_cast<QWidget*>(DTPickerGDZCCutDate), static_cast<QWidget*>(ComboGDZCCutType)}) {
    box->setMinimumWidth(ModCommon::TwipsToPixels(3620));
  }
  auto* fields = new QGridLayout(Frame1);
  fields->setContentsMargins(24, 14, 24, 14);
  fields->setHorizontalSpacing(6);
  fields->setVerticalSpacing(14);
  fields->addWidget(LabelGDZCId, 0, 0, 1, 3);
  fields->addWidget(LabelGDZCName, 1, 0, 1, 3);
  fields->addWidget(Label1, 2, 0, Qt::AlignRight);
  fields->addWidget(DTPickerGDZCCutDate, 2, 1, 1, 2);
  fields->addWidget(Label2, 3, 0, Qt::AlignRight);
  fields->addWidget(ComboGDZCCutType, 3, 1);
  fields->addWidget(cmdGDZCCutTypeList, 3, 2);
  fields->setColumnStretch(1, 1);

  const auto button = [this](const char* name, const QString& caption) {
    auto* b = Paper::Named(new QPushButton(caption, this), name);
    b->setAutoDefault(false);
    b->setMinimumWidth(ModCommon::TwipsToPixels(1185));
    return b;
  };
  cmdConfirm = button("cmdConfirm", QStringLiteral("确定(&N)"));
  cmdCreateBill = button("cmdCreateBill", QStringLiteral("生成凭证(&A)"));
  cmdShowBill = button("cmdShowBill", QStringLiteral("调阅凭证(&S)"));
  cmdCancel = button("cmdCancel", QStringLiteral("关闭(F12)"));
  // Hidden voucher buttons take no room: 确定 then stands beside 关闭.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  buttons->addStretch(1);
  for (QPushButton* b : {cmdConfirm, cmdCreateBill, cmdShowBill, cmdCancel}) buttons->addWidget(b);

  // The form keeps its designed size and stays centred in a larger window.
  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("body"));
  body->setFixedWidth(ModCommon::TwipsToPixels(5900) + 40);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(Label3);
  column->addWidget(Frame1);
  column->addLayout(buttons);

  auto* centre = new QHBoxLayout;
  centre->addStretch(1);
  centre->addWidget(body);
  centre->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(5);
  layout->addWidget(Label4, 0, Qt::AlignLeft);
  layout->addWidget(Line2);
  // In a window taller than the form, a third of the room goes above it.
  layout->addStretch(1);
  layout->addLayout(centre);
  layout->addStretch(2);

  connect(cmdConfirm, &QPushButton::clicked, this, &frmGDZCCut::cmdConfirm_Click);
  connect(cmdCreateBill, &QPushButton::clicked, this, &frmGDZCCut::cmdCreateBill_Click);
  connect(cmdShowBill, &QPushButton::clicked, this, &frmGDZCCut::cmdShowBill_Click);
  connect(cmdGDZCCutTypeList, &QPushButton::clicked, this, &frmGDZCCut::cmdGDZCCutTypeList_Click);
  connect(cmdCancel, &QPushButton::clicked, this, [this] { ModWindows::Unload(this); });
  // Decided once, while the window is built, so the frmType factory has to be registered before
  // that.
  cmdGDZCCutTypeList->setEnabled(ModWindows::HasFactory(QStringLiteral("frmType")));

  // The window sees F12 before its controls.
  installEventFilter(this);
  // This has to stay behind the creation of the controls: findChildren returns those that exist
  // now, and a later one would keep F12 to itself.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void frmGDZCCut::Open() {
  if (!Load()) {
    ModWindows::Unload(this);
    return;
  }
  QMdiSubWindow* frame = ModWindows::AddChild(this);
  // Without a frame from the main window, the form shows as a window of its own.
  if (!frame) {
    show();
    return;
  }
  ModWindows::BringToFront(frame);
  // The window opens with the keys in its date.
  ModDateBoxes::SelectMonthAtOpening(focusWidget());
}

// Facts that cannot be read do not stop the window: the date box keeps its own date, and CheckData
// reads them again. The methods decide the result.
bool frmGDZCCut::Load() {
  // The lines below use the card unchecked, so a blank one stands in when none was set. A card
  // that was set is shared, not copied: whoever else holds it sees what confirming writes.
  if (!glInfo_) glInfo_ = std::make_shared<ClsGLInfo>();
  facts_ = ModDisposal::ReadSetFacts();
  if (facts_) DTPickerGDZCCutDate->setDate(ModDisposal::InitialDate(*facts_, glInfo_->GDZCCutDate));
  LabelGDZCId->setText(QStringLiteral("固定资产编号： ") + glInfo_->GDZCId);
  LabelGDZCName->setText(QStringLiteral("固定资产名称： ") + glInfo_->GDZCName);
  SetBillButtonPre();
  Label3->hide();
  // Unread, the methods would offer nothing to choose, and the disposal be refused as if none were chosen.
  if (FillMethods()) return true;
  ModCommon::ShowInternalError();
  return false;
}

void frmGDZCCut::getComboTypeItem(const QString& key) {
  // An empty key reloads as well; Activated passes one when no code list has left its key behind.
  if (!key.isEmpty() && key != kCutTypeKey) return;
  // Unread, the methods stay as shown, the one chosen kept.
  if (!FillMethods()) ModCommon::ShowInternalError();
}

bool frmGDZCCut::FillMethods() {
  std::optional<ModCommonKind::KindList> methods = ModCommonKind::GetKindColl(ClsCommonKind::DisposalMethods);
  if (!methods) return false;
  // Read before clear(), which empties the box and its current text.
  const QString previous = ComboGDZCCutType->currentText();
  gdzcCutTypeColl_ = std::move(*methods);
  ComboGDZCCutType->clear();
  for (const ClsCommonKind& method : gdzcCutTypeColl_) ComboGDZCCutType->addItem(method.KeyName);
  // Three choices in turn: the card's method, the name shown before, the first row. A card with
  // method 0 and "B" shown finds "B" at its new row; if "B" is gone, row 0 is taken. With no
  // methods at all the index stays -1 and the text empty. The card's method wins even over another
  // one picked since.
  int selected = -1;
  if (glInfo_ && glInfo_->GDZCCutType != 0) {
    if (const ClsCommonKind* method = ModCommonKind::FindKindById(glInfo_->GDZCCutType, gdzcCutTypeColl_)) {
      selected = ComboGDZCCutType->findText(method->KeyName);
    }
  }
  // A method picked but not confirmed yet survives a reload.
  if (selected < 0 && !previous.isEmpty()) selected = ComboGDZCCutType->findText(previous);
  if (selected < 0 && ComboGDZCCutType->count() > 0) selected = 0;
  ComboGDZCCutType->setCurrentIndex(selected);
  return true;
}

// Judges by the facts read last, whereas CheckData reads them anew; without facts the date counts
// as refused.
bool frmGDZCCut::CheckGDZCCutDate() {
  return facts_ && ModDisposal::CheckGDZCCutDate(DTPickerGDZCCutDate->date(), *facts_);
}

bool frmGDZCCut::CheckData() {
  // Judged on the set as it is now; facts that cannot be read have been told, and nothing is confirmed.
  facts_ = ModDisposal::ReadSetFacts();
  if (!facts_) return false;
  switch (ModDisposal::CheckData(DTPickerGDZCCutDate->date(), ComboGDZCCutType->currentText(), *facts_)) {
    case ModDisposal::Refusal::Date: DTPickerGDZCCutDate->setFocus(); return false;
    case ModDisposal::Refusal::Method: ComboGDZCCutType->setFocus(); return false;
    case ModDisposal::Refusal::None: break;
  }
  // Told here, before a voucher is typed; the voucher's save judges it again as it writes. Charges
  // that cannot be read are left to that judgement, but for a damaged year: told now, nothing is
  // confirmed on charges the damage hides.
  const std::optional<QString> charged =
      glInfo_ ? ModDisposal::RunsRefusal(glInfo_->GDZCId, DTPickerGDZCCutDate->date()) : QString();
  if (!charged && ModCommon::ToldDamage(QStringLiteral("frmGDZCCut.CheckData"))) return false;
  if (charged && !charged->isEmpty()) {
    ModCommon::ShowMsg(*charged, Msg::OKOnly + Msg::Exclamation);
    DTPickerGDZCCutDate->setFocus();
    return false;
  }
  return true;
}

// Once the card has a disposal date, exactly one of the two buttons is enabled. Voucher number 0
// leaves 生成凭证 to click, a number such as 57 leaves 调阅凭证. cmdConfirm_Click also takes the visible
// button as the sign of an earlier confirmation, so a change here changes its path.
void frmGDZCCut::SetBillButtonPre() {
  const bool disposed = glInfo_ && !glInfo_->GDZCCutDate.isEmpty();
  cmdCreateBill->setVisible(disposed);
  cmdShowBill->setVisible(disposed);
  if (!disposed) return;
  cmdShowBill->setEnabled(glInfo_->GDZCCutBillId != 0);
  cmdCreateBill->setEnabled(glInfo_->GDZCCutBillId == 0);
}

// The first confirmation ends by showing the voucher buttons. A later one either asks for the
// missing voucher or, if there is one, reads the card again, refreshes the list and closes the
// window.
void frmGDZCCut::cmdConfirm_Click() {
  // Set before the checks, so it records the click and not its success.
  clickComfirm_ = true;
  if (!glInfo_) return;
  if (!CheckData()) {
    // Holds back the refill at the next activation. On a card that already has a method, the
    // refill would put that one back over the method just picked.
    skipReload_ = true;
    return;
  }
  // The date is kept as ISO text, 31 March 2024 as "2024-03-31"; from here on the card counts as
  // disposed for SetBillButtonPre.
  glInfo_->GDZCCutDate = DTPickerGDZCCutDate->date().toString(Qt::ISODate);
  // The number is looked up by the shown name, so the box and gdzcCutTypeColl_ have to be filled
  // together, as FillMethods does.
  glInfo_->GDZCCutType = ModDisposal::MethodId(ComboGDZCCutType->currentText(), gdzcCutTypeColl_);
  // A voucher window already open stores what was confirmed last.
  if (bill_) {
    frmBillNew::AssetCard card{glInfo_->GDZCId, glInfo_->GDZCName, glInfo_->GDZCAccCode, glInfo_->RZYZ,
                               glInfo_->GDZCCutDate, glInfo_->GDZCCutType};
    bill_->SetAssetCard(card);
  }
  // isHidden() tells the button's own state; isVisible() would also be false while the window
  // around it is not shown.
  if (!cmdCreateBill->isHidden()) {
    if (glInfo_->GDZCCutBillId == 0) {
      ModCommon::ShowMsg(QStringLiteral("请输入该固定资产减少对应的凭证，点击“生成凭证”按钮。"), Msg::OKOnly + Msg::Exclamation);
      cmdCreateBill->setFocus();
      skipReload_ = true;
      return;
    }
    // The result is not needed, as the window closes either way and ReloadCard has told the user
    // of a failure.
    ReloadCard();
    ReloadList();
    ModWindows::Unload(this);
    return;
  }
  SetBillButtonPre();
  ReloadList();
}

// At most one voucher window is tracked. If the former one does not unload, or no frmBillNew can
// be created, the result is null and the callers stop without changing anything.
frmBillNew* frmGDZCCut::NewBillWindow() {
  if (bill_ && !ModWindows::Unload(bill_)) return nullptr;
  auto* bill = qobject_cast<frmBillNew*>(ModWindows::Create(QStringLiteral("frmBillNew"), nullptr));
  if (!bill) return nullptr;
  bill_ = bill;
  connect(bill, &frmBillNew::billSaved, this, &frmGDZCCut::BillSaved);
  return bill;
}

void frmGDZCCut::cmdCreateBill_Click() {
  // While a voucher window with this caption is open, the click only shows the red hint; a later
  // click that gets past this test hides it again.
  if (ModCommon::IsChildOpen(kCutBillCaption)) {
    Label3->show();
    return;
  }
  Label3->hide();
  if (!glInfo_) return;
  frmBillNew* bill = NewBillWindow();
  if (!bill) return;
  if (bill->Mode() != QLatin1String("NEW")) bill->SetMode(QStringLiteral("NEW"));
  bill->SetGDZCMode(QStringLiteral("GDZCCut"));
  // The six values go by position, in the same order as in cmdConfirm_Click; a change to AssetCard
  // touches both places.
  bill->SetAssetCard({glInfo_->GDZCId, glInfo_->GDZCName, glInfo_->GDZCAccCode, glInfo_->RZYZ, glInfo_->GDZCCutDate,
                      glInfo_->GDZCCutType});
  if (auto* tip = bill->findChild<QLabel*>(QStringLiteral("lblTip"))) tip->setText(QStringLiteral("凭证输入"));
  bill->DoNew(true);
  bill->SetIsChanged(true);
  QMdiSubWindow* frame = ModWindows::AddChild(bill);
  ModTabManager::SetChildrenState(ModTabManager::StateMinimized);
  if (frame) {
    // Comes after the child windows were set to minimised, so that the voucher is the one left
    // open. Without a frame there is nothing to maximise.
    frame->showMaximized();
    ModWindows::BringToFront(frame);
  }
}

// The button is enabled only for a voucher number other than 0, so there is a stored voucher to
// open. The card's values are not handed over here; a confirmation made while the window is open
// does that.
void frmGDZCCut::cmdShowBill_Click() {
  if (!glInfo_) return;
  frmBillNew* bill = NewBillWindow();
  if (!bill) return;
  bill->SetMasterId(glInfo_->GDZCCutBillId);
  bill->SetMode(QStringLiteral("UPDATE"));
  bill->SetGDZCMode(QStringLiteral("GDZCCut"));
  QMdiSubWindow* frame = ModWindows::AddChild(bill);
  ModTabManager::SetChildrenState(ModTabManager::StateMinimized);
  if (frame) {
    frame->showMaximized();
    ModWindows::BringToFront(frame);
  }
}

void frmGDZCCut::cmdGDZCCutTypeList_Click() {
  QWidget* list = ModWindows::Create(QStringLiteral("frmType"), this);
  if (!list) return;
  // Create returns a plain QWidget, so caption and key are passed as properties by name. They have
  // to be set before the modal call, which returns when the list is closed.
  list->setProperty("FrameCaption", QStringLiteral("固定资产减少方式"));
  list->setProperty("typeValue", kCutTypeKey);
  ModCommon::ShowModalAndUnload(list);
  // The code-list window has told this window to reload its methods as it closed.
  cmdGDZCCutTypeList->setFocus();
}

// The card has to be read before the buttons are set: the stored card brings the voucher number
// that turns 生成凭证 off and 调阅凭证 on.
void frmGDZCCut::BillSaved() {
  // Unread, the card as it stood would offer its voucher again: the window closes.
  if (!ReloadCard()) {
    ModWindows::Unload(this);
    return;
  }
  SetBillButtonPre();
  Label3->hide();
  ReloadList();
}

// Having no card counts as success, as there is nothing to read. A card no longer found in the
// register leaves the present one in place, also with true. Otherwise glInfo_ moves to the newly
// read object, and the one the opener passed in gets no further changes from here.
bool frmGDZCCut::ReloadCard() {
  if (!glInfo_) return true;
  std::optional<ModGLInfo::CardList> cards = ModGLInfo::GetGLInfoColl();
  if (!cards) {
    ModCommon::ShowInternalError();
    return false;
  }
  glInfoColl_ = std::move(*cards);
  if (ModGLInfo::CardPtr card = ModGLInfo::FindGLInfo(glInfo_->GDZCId, glInfoColl_)) glInfo_ = card;
  return true;
}

void frmGDZCCut::ReloadList() {
  // The method is called by its name at run time. Renaming it in the list window still compiles,
  // but the refresh then fails with no more than a Qt warning.
  if (QWidget* list = ModWindows::FindLoaded(kList)) QMetaObject::invokeMethod(list, "SetSpread1Data");
}

void frmGDZCCut::closeEvent(QCloseEvent* event) {
  event->accept();
  // The list window is told at each close, whether or not a disposal was confirmed.
  if (QWidget* list = ModWindows::FindLoaded(kList)) QMetaObject::invokeMethod(list, "SetButtonEnabledTrue");
}

bool frmGDZCCut::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Claimed at the ShortcutOverride stage, F12 comes back as the key press handled below and
    // does not trigger a shortcut.
    if (ModDialogKeys::ClaimPlainKeys(static_cast<QKeyEvent*>(event), {Qt::Key_F12})) return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F12 && ModCommon::IsPlainKey(key)) {
      // The window may be on its way out after this call, so the filter returns at once without
      // using its members.
      ModWindows::Unload(this);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmGDZCCut::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ModWindows::WatchActivation(this, [this] { Activated(); });
}

void frmGDZCCut::Activated() {
  // Being minimised does not count as an activation, so a pending skipReload_ is kept for the next
  // real one.
  if (isMinimized() || window()->isMinimized()) return;
  ModTabManager::ActivateTab(windowTitle(), false);
  if (skipReload_) {
    // The flag covers a single activation; the next one refills the methods again.
    skipReload_ = false;
    return;
  }
  getComboTypeItem(frmType::LastTypeValue());
  // Cleared so that a key is used once. After another list was edited, its key leaves the methods
  // alone this time, and the following activation passes an empty key and reloads them.
  frmType::SetLastTypeValue(QString());
}
