// The asset card window's 确定, its voucher buttons and its closing.

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "widgets/TabManager.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "assets/StandingRuns.h"
#include "assets/ui/frmGDZCEdit.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/BusyText.h"
#include "data/DateText.h"
#include "data/Messages.h"
#include "data/SharedTransaction.h"
#include "vouchers/ui/frmBillNew.h"

using CardFigures::Box;

namespace {

const QString kEditCaption = QStringLiteral("修改固定资产");
const QString kAcquisitionCaption = QStringLiteral("凭证输入（固定资产增加）");

void Invoke(const char* window, const char* method) {
  if (QWidget* open = ModWindows::FindLoaded(QString::fromLatin1(window))) {
    QMetaObject::invokeMethod(open, method, Qt::DirectConnection);
  }
}

double AmountOf(const QString& text) { return Amount::Round(CardFigures::Number(text).value_or(0)); }

frmBillNew::AssetCard AssetOf(const ClsGLInfo& card, double value) {
  frmBillNew::AssetCard asset;
  asset.id = card.GDZCId;
  asset.name = card.GDZCName;
  asset.accountCode = card.GDZCAccCode;
  asset.value = value;
  return asset;
}

}  // namespace

// --- 确定 -------------------------------------------------------------------------------------------

CardChecks::Entry frmGDZCEdit::EntryOf() const {
  CardChecks::Entry e;
  e.code = txtGDZCId->text();
  e.name = txtGDZCName->text();
  e.typeText = ComboGDZCType->currentText();
  e.addTypeText = ComboGDZCAddType->currentText();
  e.useTypeText = ComboGDZCUseType->currentText();
  e.inDate = DTPickerGDZCInDate->date();
  e.inDateEnabled = DTPickerGDZCInDate->isEnabled();
  e.assetAccountText = ComboGDZCAccCode->currentText();
  e.depreciationAccountText = ComboLJZJAccCode->currentText();
  e.costText = BoxOf(Box::RZYZ)->text();
  e.accumulatedText = BoxOf(Box::LJZJ)->text();
  e.residualText = BoxOf(Box::YJJCZ)->text();
  e.expenseAccountText = txtAccCode->text();
  return e;
}

void frmGDZCEdit::ShowProblem(const CardChecks::Problem& problem) {
  ModCommon::ShowMsg(problem.message, Msg::OKOnly + Msg::Exclamation);
  if (problem.page >= 0) SSTabGDZC->setCurrentIndex(problem.page);
  QWidget* control = nullptr;
  switch (problem.focus) {
    case CardChecks::Control::Name: control = txtGDZCName; break;
    case CardChecks::Control::Code: control = txtGDZCId; break;
    case CardChecks::Control::Type: control = ComboGDZCType; break;
    case CardChecks::Control::AddType: control = ComboGDZCAddType; break;
    case CardChecks::Control::UseType: control = ComboGDZCUseType; break;
    case CardChecks::Control::InDate: control = DTPickerGDZCInDate; break;
    case CardChecks::Control::AssetAccount: control = ComboGDZCAccCode; break;
    case CardChecks::Control::DepreciationAccount: control = ComboLJZJAccCode; break;
    case CardChecks::Control::Cost: control = BoxOf(Box::RZYZ); break;
    case CardChecks::Control::ExpenseAccount: control = txtAccCode; break;
    case CardChecks::Control::Accumulated:
      // Locked on a card on file: there the cost is what the user can correct.
      control = BoxOf(Box::LJZJ)->isReadOnly() ? BoxOf(Box::RZYZ) : BoxOf(Box::LJZJ);
      break;
  }
  if (control && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
}

bool frmGDZCEdit::AskCostChange() const {
  if (mode_ != QLatin1String("Update") || Amount::Equal(AmountOf(BoxOf(Box::RZYZ)->text()), loadedRZYZ_)) return true;
  const QString question =
      QStringLiteral("当前固定资产原值已经被修改，是否继续？\n") +
      (started_ ? QStringLiteral("点“是”将保存（保存后请修改对应凭证固定资产的值）。") : QStringLiteral("点“是”将保存并退出。")) +
      QStringLiteral("\n点“否”将不退出，而继续编辑。");
  return ModCommon::ShowMsg(question, Msg::YesNo) == Msg::Yes;
}

ClsGLInfo frmGDZCEdit::CardFromBoxes() const {
  ClsGLInfo card = glInfo_ ? *glInfo_ : ClsGLInfo{};
  card.GDZCId = txtGDZCId->text().trimmed();
  card.GDZCName = txtGDZCName->text().trimmed();
  const auto idOf = [](const QComboBox* combo, const ModCommonKind::KindList& kinds) {
    const ClsCommonKind* kind = ModCommonKind::FindKindByName(combo->currentText(), kinds);
    return kind ? kind->ID : 0;
  };
  card.GDZCType = idOf(ComboGDZCType, typeColl_);
  card.GDZCAddType = idOf(ComboGDZCAddType, addTypeColl_);
  card.GDZCUseType = idOf(ComboGDZCUseType, useTypeColl_);
  card.GDZCInDate = DateText::Iso(DTPickerGDZCInDate->date());
  const std::optional<QDate> end = CardFigures::EndDate(DTPickerGDZCInDate->date(), BoxOf(Box::UseMonth)->text());
  card.GDZCEndDate = end ? DateText::Iso(*end) : QString();
  card.GDZCAccCode = CardChecks::AccountCodeOf(ComboGDZCAccCode->currentText());
  card.LJZJAccCode = CardChecks::AccountCodeOf(ComboLJZJAccCode->currentText());
  card.ZJFYAccCode = CardChecks::AccountCodeOf(txtAccCode->text());
  ModGLInfo::TakeFigures(card, Figures());
  return card;
}

void frmGDZCEdit::RefreshOpeners() const {
  Invoke("frmInitialData", "SetSpread5Data");
  Invoke("frmGDZCList", "SetSpread1Data");
}

bool frmGDZCEdit::ReloadCard(const QString& code) {
  std::optional<ModGLInfo::CardList> cards = ModGLInfo::GetGLInfoColl();
  if (!cards) {
    ModCommon::ShowInternalError();
    QTimer::singleShot(0, this, [this] { ModWindows::Unload(this); });
    return false;
  }
  glInfoColl_ = std::move(*cards);
  if (ModGLInfo::CardPtr card = ModGLInfo::FindGLInfo(code, glInfoColl_)) glInfo_ = std::move(card);
  return true;
}

// The new card of a started set stays open as the edit window of the card, for its voucher.
void frmGDZCEdit::BecomeEditWindow() {
  if (!ReloadCard(txtGDZCId->text().trimmed())) return;
  SetFrmCaption(kEditCaption);
  mode_ = QStringLiteral("Update");
  // Stored under its code, the card keeps it; its accumulated depreciation follows the figures.
  // That box may still be the one typed in, its 0.00 cleared for typing: locked, it is tidied no
  // more when left, so it shows its amount as stored now.
  txtGDZCId->setEnabled(false);
  OnFocusOut(BoxOf(Box::LJZJ));
  BoxOf(Box::LJZJ)->setReadOnly(true);
  loadedRZYZ_ = glInfo_ ? glInfo_->RZYZ : 0;
  SetBillButtonPre();
  if (QMdiSubWindow* frame = ModWindows::FrameOf(this)) frame->raise();
}

bool frmGDZCEdit::Confirm() {
  isEdited_ = false;
  // The set as it is now: another copy may have ended the initialisation or closed the month
  // since the window opened, and a card dated for the books as they were then would part from the
  // openings and periods they hold now; or stored a card of the code typed here, which the
  // database's unique key would refuse as no more than a failed write. What cannot be read is
  // said, never judged on the cards and facts the window loaded.
  const auto checkNow = [this]() -> std::optional<CardChecks::Problem> {
    const QString where = QStringLiteral("frmGDZCEdit.Confirm");
    const std::optional<ModGLInfo::CardList> stored = ModGLInfo::GetGLInfoColl();
    if (!stored) return CardChecks::ReadFailure(where);
    const std::optional<ModGLInfo::SetFacts> now = ModGLInfo::ReadSetFactsChecked();
    if (!now) return CardChecks::ReadFailure(where);
    CardChecks::Context context;
    context.cards = &*stored;
    context.ownCode = glInfo_ ? glInfo_->GDZCId : QString();
    context.started = now->started;
    context.startDate = startDate_;
    context.currentRange = now->currentRange;
    return CardChecks::CheckData(EntryOf(), context);
  };
  const auto refuse = [this](const CardChecks::Problem& problem) {
    skipActivate_ = true;
    ShowProblem(problem);
    return false;
  };
  if (const std::optional<CardChecks::Problem> problem = checkNow()) return refuse(*problem);
  if (!AskCostChange()) return false;
  const ClsGLInfo card = CardFromBoxes();
  const ClsGLInfo::SaveMode how =
      mode_ == QLatin1String("Update") ? ClsGLInfo::SaveMode::Update : ClsGLInfo::SaveMode::AddNew;
  // Judged again inside the write, which no other copy can enter between the check and the save;
  // what it finds is told once the write has ended.
  std::optional<CardChecks::Problem> late;
  bool saved = false;
  bool begun = false;
  {
    SharedTransaction transaction;
    begun = transaction.IsOpen();
    if (begun) {
      late = checkNow();
      saved = !late && card.Save(how) && transaction.Commit();
    }
  }
  if (late) return refuse(*late);
  if (!begun) {
    // Nothing else is said of it: a set another program holds, or one gone, is told here.
    ModCommon::TellStatementFailure(QStringLiteral("frmGDZCEdit"));
    skipActivate_ = true;
    return false;
  }
  if (!saved) {
    // A refused statement has shown the database's message; a card that is no longer on file
    // has not, and says so here. Either way nothing is stored and the window stays.
    if (how == ClsGLInfo::SaveMode::Update &&
        Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_GLInfo WHERE GLI_GDZCId = ?"), {DbValue(card.GDZCId)})
                .value_or(DbValue(1))
                .ToInt() == 0) {
      ModCommon::ShowInternalError(QStringLiteral("固定资产"));
    }
    skipActivate_ = true;
    return false;
  }
  if (glInfo_) *glInfo_ = card;
  RefreshOpeners();
  isSaved_ = true;
  if (!started_) {
    ModWindows::Unload(this);
    return true;
  }
  // A card corrected in a month reopened behind later months' runs: those runs still charge it as
  // it was.
  if (mode_ == QLatin1String("Update")) ModStandingRuns::TellCorrectedCard(card.GDZCId);
  if (mode_ != QLatin1String("Update")) {
    BecomeEditWindow();
    isSaved_ = true;
    return true;
  }
  if (!ReloadCard(card.GDZCId)) return true;
  const bool openingAsset = card.GDZCInDate.isEmpty() || card.GDZCInDate < startDate_;
  if (openingAsset || (glInfo_ && glInfo_->GDZCAddBillId != 0)) {
    ModWindows::Unload(this);
    return true;
  }
  ModCommon::ShowMsg(QStringLiteral("请输入该固定资产增加对应的凭证，点击“生成凭证”按钮。"), Msg::OKOnly + Msg::Exclamation);
  if (cmdCreateBill->isVisible() && cmdCreateBill->isEnabled()) cmdCreateBill->setFocus(Qt::OtherFocusReason);
  skipActivate_ = true;
  return true;
}

// --- vouchers -------------------------------------------------------------------------------------

void frmGDZCEdit::SetBillButtonPre() {
  bool shown = false;
  if (mode_ == QLatin1String("Update") && started_ && glInfo_) {
    shown = glInfo_->GDZCInDate.isEmpty() || glInfo_->GDZCInDate >= startDate_;
  }
  cmdCreateBill->setVisible(shown);
  cmdShowBill->setVisible(shown);
  if (shown) {
    cmdShowBill->setEnabled(glInfo_->GDZCAddBillId != 0);
    cmdCreateBill->setEnabled(glInfo_->GDZCAddBillId == 0);
  }
}

void frmGDZCEdit::OnAcquisitionSaved() {
  if (!glInfo_ || !ReloadCard(glInfo_->GDZCId)) return;
  SetBillButtonPre();
  Label40->hide();
}

void frmGDZCEdit::CreateBill() {
  if (!glInfo_) return;
  if (Amount::IsZero(AmountOf(BoxOf(Box::RZYZ)->text()))) {
    ModCommon::ShowMsg(QStringLiteral("请输入入账原值"));
    SSTabGDZC->setCurrentIndex(1);
    if (BoxOf(Box::RZYZ)->isEnabled()) BoxOf(Box::RZYZ)->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (ModCommon::IsChildOpen(kAcquisitionCaption)) {
    Label40->show();
    return;
  }
  Label40->hide();
  // A voucher window of ours that refuses to close (its period closed, its save failed) is used
  // again.
  if (billNewForm_ && ModWindows::Unload(billNewForm_)) billNewForm_ = nullptr;
  auto* bill = qobject_cast<frmBillNew*>(billNewForm_.data());
  if (!bill) {
    bill = qobject_cast<frmBillNew*>(ModWindows::Create(QStringLiteral("frmBillNew"), nullptr));
    if (!bill) return;
    billNewForm_ = bill;
    connect(bill, &frmBillNew::billSaved, this, [this] {
      OnAcquisitionSaved();
      Invoke("frmGDZCList", "SetSpread1Data");
    });
  }
  if (bill->Mode() != QLatin1String("NEW")) bill->SetMode(QStringLiteral("NEW"));
  bill->SetGDZCMode(QStringLiteral("GDZCAdd"));
  if (auto* tip = bill->findChild<QLabel*>(QStringLiteral("lblTip"))) tip->setText(QStringLiteral("凭证输入"));
  const ClsGLInfo& card = *glInfo_;
  bill->SetAssetCard(AssetOf(card, card.RZYZ));
  bill->DoNew(true);
  bill->SetIsChanged(true);
  ModTabManager::SetChildrenState(ModTabManager::StateMinimized);
  if (!ModWindows::IsChild(bill)) ModWindows::AddChild(bill);
  if (QMdiSubWindow* frame = ModWindows::FrameOf(bill)) frame->showMaximized();
}

void frmGDZCEdit::ShowBill() {
  if (!glInfo_ || glInfo_->GDZCAddBillId == 0) return;
  // The voucher window already open may hold another voucher being typed: it is closed the way
  // the user closes it (asking to save what is unsaved) before the asset voucher is shown.
  QWidget* open = ModWindows::FindLoaded(QStringLiteral("frmBillNew"));
  if (open && open != billNewForm_ && !ModWindows::Unload(open)) return;
  auto* bill = qobject_cast<frmBillNew*>(ModWindows::Create(QStringLiteral("frmBillNew"), nullptr));
  if (!bill) return;
  bill->SetMasterId(glInfo_->GDZCAddBillId);
  bill->SetGDZCMode(QStringLiteral("GDZCEdit"));
  bill->SetMode(QStringLiteral("UPDATE"));
  // Its save compares the voucher's asset line with the cost shown here.
  bill->SetAssetCard(AssetOf(*glInfo_, AmountOf(BoxOf(Box::RZYZ)->text())));
  bill->DoNew(false);
  ModTabManager::SetChildrenState(ModTabManager::StateMinimized);
  if (!ModWindows::IsChild(bill)) ModWindows::AddChild(bill);
  if (QMdiSubWindow* frame = ModWindows::FrameOf(bill)) frame->showMaximized();
}

// --- closing --------------------------------------------------------------------------------------

void frmGDZCEdit::closeEvent(QCloseEvent* event) {
  if (!ModTabManager::ClosingOthers() && !isSaved_ && isEdited_ &&
      ModCommon::ShowMsg(QStringLiteral("您输入过数据，并且没有保存。是否退出？"), Msg::YesNo) != Msg::Yes) {
    skipActivate_ = true;
    event->ignore();
    return;
  }
  event->accept();
  Unloaded();
}

void frmGDZCEdit::Unloaded() {
  isNoClose_ = false;
  Invoke("frmGDZCList", "SetButtonEnabledTrue");
  if (QWidget* opening = ModWindows::FindLoaded(QStringLiteral("frmInitialData"))) {
    QMetaObject::invokeMethod(opening, "SetButtonEnabledTrue", Qt::DirectConnection);
    opening->setProperty("ShowGDZCSpread", true);
  }
}
