/*
 * Shows the register of asset cards in a grid and runs the commands on it: add, dispose, change,
 * delete and copy to Excel. SetSpread1Data loads rows and cards together; ActiveText then gives
 * the commands the selected row's texts, and those that change data go through their refusals
 * before a window opens or a card is deleted. While an editor or disposal window opened from here
 * lives, the buttons other than copying are off, and its destruction turns them on again. One
 * event filter catches the keys for the window and its controls.
 */
#include "assets/ui/frmGDZCList.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accountsets/AccountWrap.h"
#include "widgets/TabManager.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WaitCursor.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "assets/AssetList.h"
#include "assets/ui/AssetWindows.h"
#include "assets/ui/frmGDZCCut.h"
#include "data/BusyText.h"
#include "data/DamagedSet.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "report/ModExcel.h"

namespace Col = ModAssetList::Col;

namespace {

// Serves as window title, heading and load argument. Activated passes the title to the tab
// manager, so a title changed elsewhere would change what is looked for there.
const QString kGDZCListCaption = QStringLiteral("固定资产清单");
const QString kCardEditor = QStringLiteral("frmGDZCEdit");
const QString kDisposal = QStringLiteral("frmGDZCCut");

// The design's boxes that carry no icon.
void Plain(const QString& text) { ModCommon::MsgBox(text, Msg::OKOnly, QStringLiteral("提示信息")); }
void Warn(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation); }

// The caption a loaded card or disposal window goes by in the close refusal.
QString CaptionOf(const QWidget* window) {
  // An absent or empty property falls back to the window title, so the refusal still has a name to
  // show.
  const QVariant caption = window->property("FrmCaption");
  return caption.isValid() && !caption.toString().isEmpty() ? caption.toString() : window->windowTitle();
}

}  // namespace

frmGDZCList::frmGDZCList(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmGDZCList"));
  setWindowTitle(kGDZCListCaption);
  Build();
  // Needs the grid made in Build. A failed load leaves listRead_ false, and showEvent acts on
  // that.
  SetSpread1Data();
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

void frmGDZCList::Build() {
  Paper::Paint(this, Qt::white);
  lblTip = Paper::Named(new QLabel(kGDZCListCaption, this), "lblTip");
  ModCommon::SetHeadingFont(lblTip);

  linSep = Paper::Named(new QFrame(this), "linSep");
  linSep->setFrameShape(QFrame::HLine);
  linSep->setLineWidth(2);

  fpSpread1 = Paper::Named(new SpreadGrid(this), "fpSpread1");
  fpSpread1->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  ModAssetList::LayOutGrid(fpSpread1->Model());

  const auto button = [this](const char* name, const QString& caption, int twips) {
    auto* b = Paper::Named(new QPushButton(caption, this), name);
    b->setAutoDefault(false);
    b->setMinimumWidth(ModCommon::TwipsToPixels(twips) + 24);
    return b;
  };
  cmdCancel = button("cmdCancel", QStringLiteral("退出(F12)"), 1005);
  cmdCopyData = button("cmdCopyData", QStringLiteral("复制数据到Excel(&C)"), 2055);
  cmdGDZCAdd = button("cmdGDZCAdd", QStringLiteral("资产增加(&A)"), 1275);
  cmdGDZCCut = button("cmdGDZCCut", QStringLiteral("资产减少(&C)"), 1275);
  cmdUpdate = button("cmdUpdate", QStringLiteral("修改(&E)"), 915);
  cmdDelete = button("cmdDelete", QStringLiteral("删除(F4)"), 915);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  for (QPushButton* b : {cmdCancel, cmdCopyData}) buttons->addWidget(b);
  // The sum is -60 twips, which is -4 pixels at 96 dpi (15 twips to the pixel); the 6 added leave
  // a gap of 2 between the two button groups.
  buttons->addSpacing(ModCommon::TwipsToPixels(3120 - 1125 - 2055) + 6);
  for (QPushButton* b : {cmdGDZCAdd, cmdGDZCCut, cmdUpdate, cmdDelete}) buttons->addWidget(b);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(5);
  layout->addWidget(lblTip, 0, Qt::AlignLeft);
  layout->addWidget(linSep);
  layout->addWidget(fpSpread1, 1);
  layout->addLayout(buttons);

  connect(cmdCancel, &QPushButton::clicked, this, [this] { ModWindows::Unload(this); });
  connect(cmdCopyData, &QPushButton::clicked, this, &frmGDZCList::cmdCopyData_Click);
  connect(cmdGDZCAdd, &QPushButton::clicked, this, &frmGDZCList::cmdGDZCAdd_Click);
  connect(cmdGDZCCut, &QPushButton::clicked, this, &frmGDZCList::cmdGDZCCut_Click);
  connect(cmdUpdate, &QPushButton::clicked, this, &frmGDZCList::cmdUpdate_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmGDZCList::cmdDelete_Click);
  connect(fpSpread1, &SpreadGrid::cellDoubleClicked, this, [this](int, int) { ChangeByDoubleClick(); });

  // The window sees F12, F4 and Enter before its controls.
  installEventFilter(this);
  // Stays last in Build: findChildren returns the widgets that exist by now, at any depth, so a
  // control created after this line would miss the key handling.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// Also called by its name as text from the card editor after a save, so a rename here has to be
// carried into those strings; the compiler would not notice.
void frmGDZCList::SetSpread1Data() {
  WaitCursor wait;
  std::optional<ModAssetList::Listing> listing = ModAssetList::Load(kGDZCListCaption);
  wait.Restore();
  // Unread, the rows shown stay: emptied, the grid would read as a register without cards. The
  // commands read the register again before they act.
  if (!listing) return;
  // Set by the first good load and not cleared later: a failed refresh keeps the old list open,
  // while a failed first load closes the window.
  listRead_ = true;
  glInfoColl_ = std::move(listing->cards);
  fiscalYear_ = listing->fiscalYear;
  currentPeriod_ = listing->currentPeriod;
  // Read before the refill, which may move the selection. The row number is kept, not the card:
  // after a deletion the same position may hold another card.
  const int keep = fpSpread1->CurrentRow();
  ModAssetList::FillGrid(fpSpread1->Model(), listing->rows);
  const int count = fpSpread1->Model().RowCount();
  // With row 7 selected and 5 rows left the selection lands on 5, and a grid without a current row
  // goes to 1. The count test also protects std::clamp, whose upper bound must not be below its
  // lower one.
  if (count > 0) fpSpread1->SetCurrentCell(std::clamp(keep, 1, count), 1);
}

void frmGDZCList::SetButtonEnabledFalse() {
  // Copying stays available because it only reads the grid. Switching cmdCancel off also stops
  // F12, which goes through that button.
  for (QPushButton* b : {cmdCancel, cmdGDZCAdd, cmdGDZCCut, cmdUpdate, cmdDelete}) b->setEnabled(false);
}

void frmGDZCList::SetButtonEnabledTrue() {
  // Reached from the destroyed signal and, by name, from the closing card editor; running twice
  // does no harm.
  for (QPushButton* b : {cmdCancel, cmdGDZCAdd, cmdGDZCCut, cmdUpdate, cmdDelete}) b->setEnabled(true);
}

QString frmGDZCList::ActiveText(int col) const {
  const int count = fpSpread1->Model().RowCount();
  if (count == 0) return QString();
  // Without a usable current row the first one counts as selected, so the commands act on row 1
  // rather than on nothing. An empty grid has returned an empty text before this.
  const int row = std::clamp(fpSpread1->CurrentRow(), 1, count);
  return fpSpread1->Model().Text(row, col).trimmed();
}

bool frmGDZCList::PeriodTwelveClosed(const QString& text) const {
  // An unread year end refuses: its failure has been shown.
  const std::optional<bool> closed = ModAccountWrap::AccountWrap().ReadRangeClosed(12);
  // True means "stop" to the callers, for a closed period 12 and for a failed read alike; only the
  // closed case shows the caller's text.
  if (!closed) return true;
  if (!*closed) return false;
  ModCommon::ShowMsg(text);
  return true;
}

void frmGDZCList::WatchOpened(QWidget* window) {
  // Bound to destruction rather than to a close button, so the buttons come back whichever way the
  // window ends. With this list as receiver, Qt drops the connection if the list goes first.
  connect(window, &QObject::destroyed, this, &frmGDZCList::SetButtonEnabledTrue);
}

void frmGDZCList::OpenCardEditor(const QString& mode, const QString& caption, const QString& code) {
  QWidget* editor = ModWindows::FindLoaded(kCardEditor);
  if (editor) {
    // Opened elsewhere (the opening-balance sheet): it keeps its own card.
    Plain(QStringLiteral("请先关闭") + CaptionOf(editor) + QStringLiteral("窗体"));
    return;
  }
  editor = ModAssetWindows::MakeCardEditor(mode, caption, code);
  if (!editor) return;
  // Done only once the editor exists: switched off earlier, the buttons would stay off after a
  // failed creation, with no window whose end could restore them.
  SetButtonEnabledFalse();
  WatchOpened(editor);
  editor->show();
}

void frmGDZCList::cmdGDZCAdd_Click() {
  if (PeriodTwelveClosed(QStringLiteral("12期已结账不能固定资产增加"))) return;
  // The search goes by caption, so these texts must match, character for character, the ones the
  // voucher and edit windows carry.
  if (ModCommon::IsChildOpen(QStringLiteral("凭证输入（固定资产增加）"))) {
    Plain(QStringLiteral("请先关闭凭证输入（固定资产增加）窗体"));
    return;
  }
  if (ModCommon::IsChildOpen(QStringLiteral("修改固定资产"))) {
    Plain(QStringLiteral("请先关闭修改固定资产窗体"));
    return;
  }
  OpenCardEditor(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"), QString());
}

void frmGDZCList::cmdGDZCCut_Click() {
  if (PeriodTwelveClosed(QStringLiteral("12期已结账不能固定资产减少"))) return;
  if (ActiveText(Col::Clean) == ModAssetList::kCleaned) {
    Warn(QStringLiteral("该固定资产已清理，不能再减少。"));
    return;
  }
  if (ModCommon::IsChildOpen(QStringLiteral("凭证输入（固定资产减少）"))) {
    Plain(QStringLiteral("请先关闭凭证输入（固定资产减少）窗体"));
    return;
  }
  if (fpSpread1->Model().RowCount() == 0) return;
  // A year or period that cannot be read has been told: nothing is opened.
  const std::optional<bool> enteredNow = ModAssetList::EnteredInCurrentPeriod(ActiveText(Col::InDate));
  if (!enteredNow) return;
  // The opposite of the test in cmdDelete_Click: a card entered in the current period can be
  // deleted but not disposed of, an older one the other way round.
  if (*enteredNow) {
    Warn(QStringLiteral("该固定资产是本期增加的固定资产，不能减少。"));
    return;
  }
  const QString code = ActiveText(Col::Code);
  if (code.isEmpty()) {
    ModCommon::ShowMsg(QStringLiteral("请选择要减少的固定资产。"));
    return;
  }
  // Looked up among the cards of the last good load, the same load that filled the grid, so a miss
  // means the two disagree and is reported as an internal error.
  const ModGLInfo::CardPtr card = ModGLInfo::FindGLInfo(code, glInfoColl_);
  if (!card) {
    ModCommon::ShowInternalError();
    return;
  }
  auto* disposal = qobject_cast<frmGDZCCut*>(ModWindows::Create(kDisposal, nullptr));
  if (!disposal) return;
  SetButtonEnabledFalse();
  WatchOpened(disposal);
  // The window gets both the collection and the chosen card before Open is called on it.
  disposal->SetGLInfoColl(glInfoColl_);
  disposal->SetGLInfo(card);
  disposal->Open();
}

void frmGDZCList::cmdUpdate_Click() {
  if (PeriodTwelveClosed(QStringLiteral("12期已结账不能固定资产修改！"))) return;
  if (fpSpread1->Model().RowCount() == 0) return;
  if (ActiveText(Col::Clean) == ModAssetList::kCleaned) {
    Warn(QStringLiteral("该固定资产已清理，不能修改。"));
    return;
  }
  const QString code = ActiveText(Col::Code);
  if (code.isEmpty()) {
    ModCommon::ShowMsg(QStringLiteral("请选择要修改的记录。"));
    return;
  }
  OpenCardEditor(QStringLiteral("Update"), QStringLiteral("修改固定资产"), code);
}

void frmGDZCList::ChangeByDoubleClick() {
  if (fpSpread1->Model().RowCount() == 0) return;
  if (PeriodTwelveClosed(QStringLiteral("12期已结账不能固定资产修改！"))) return;
  // Covers double click and Enter, which do not pass through the button. With a window opened from
  // this list the button is off and nothing happens; the message below is for an editor opened
  // elsewhere.
  if (!cmdUpdate->isEnabled()) return;
  if (QWidget* editor = ModWindows::FindLoaded(kCardEditor)) {
    Plain(QStringLiteral("请先关闭修改固定资产画面后，在做其他操作！"));
    if (auto* confirm = editor->findChild<QWidget*>(QStringLiteral("cmdConfirm"))) confirm->setFocus();
    return;
  }
  cmdUpdate_Click();
}

void frmGDZCList::cmdDelete_Click() {
  if (fpSpread1->Model().RowCount() == 0) return;
  const std::optional<bool> enteredNow = ModAssetList::EnteredInCurrentPeriod(ActiveText(Col::InDate));
  if (!enteredNow) return;
  if (!*enteredNow) {
    Warn(QStringLiteral("该固定资产不是本期增加的固定资产，不能删除。"));
    return;
  }
  const QString code = ActiveText(Col::Code);
  if (code.isEmpty()) {
    ModCommon::ShowMsg(QStringLiteral("请选择要删除的记录。"));
    return;
  }
  const QString failed = QStringLiteral("删除失败。");
  // Refused before the question, as the period refusal is: there is nothing to confirm.
  const std::optional<QString> refusal = ModAssetList::DeleteRefusal(code);
  // No value means the check could not be made, an empty text allows the deletion, and any other
  // text is the reason against it.
  if (!refusal) {
    // A damaged year is told once, with its remedy, not as a bare failure; another failure says why.
    if (!ModCommon::ToldDamage(QStringLiteral("frmGDZCList.cmdDelete"))) {
      ModCommon::ShowMsg(ModCommon::FailureText(failed, QStringLiteral("frmGDZCList.cmdDelete")));
    }
    return;
  }
  if (!refusal->isEmpty()) {
    Warn(*refusal);
    return;
  }
  if (ModCommon::ShowMsg(QStringLiteral("确定删除该记录吗？"), Msg::OKCancel + Msg::Question) != Msg::OK) return;
  // Judged again where it is deleted: another copy of the program may have disposed of the card,
  // reversed its voucher or closed its month since.
  const ModAssetList::CardDeletion deletion = ModAssetList::DeleteCardWithBill(code);
  // The outcomes are sorted out in turn: a refusal shows its reason, Told ends without a further
  // message, and whatever else is not a deletion gets the failure text. The refresh below is
  // reached only by a card really deleted.
  if (deletion.step == ModAssetList::CardDeletion::Step::Refused) {
    Warn(deletion.refusal);
    return;
  }
  if (deletion.step == ModAssetList::CardDeletion::Step::Told) return;
  if (!deletion.Deleted()) {
    ModCommon::ShowMsg(ModCommon::FailureText(failed, QStringLiteral("frmGDZCList.cmdDelete")));
    return;
  }
  // The opening-balance window lists cards too, so it is refreshed when loaded; the call goes by
  // method name and needs no header of that window.
  if (QWidget* opening = ModWindows::FindLoaded(QStringLiteral("frmInitialData"))) {
    QMetaObject::invokeMethod(opening, "SetSpread5Data");
  }
  SetSpread1Data();
}

void frmGDZCList::cmdCopyData_Click() {
  const GridModel& sheet = fpSpread1->Model();
  ModExcel::ExportGrid(sheet.RowCount(), Col::Count, lblTip->text(), QString(), ModAssetList::GetExportHeader(), sheet);
}

void frmGDZCList::closeEvent(QCloseEvent* event) {
  if (!ModTabManager::ClosingOthers()) {
    bool refuse = false;
    // Does not stop at the first hit: with both windows open, each is named in its own message
    // before the close is refused.
    for (const QString& name : {kCardEditor, kDisposal}) {
      if (QWidget* open = ModWindows::FindLoaded(name)) {
        ModCommon::ShowMsg(QStringLiteral("请先关闭") + CaptionOf(open) + QStringLiteral("窗口。"));
        refuse = true;
      }
    }
    if (refuse) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

bool frmGDZCList::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends this event before it tries shortcuts; claiming F4 and F12 here makes them arrive as
  // ordinary key presses below instead of setting off a shortcut elsewhere.
  if (event->type() == QEvent::ShortcutOverride) {
    if (ModDialogKeys::ClaimPlainKeys(static_cast<QKeyEvent*>(event), {Qt::Key_F4, Qt::Key_F12})) return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F12 && ModCommon::IsPlainKey(key)) {
      // A disabled button makes the key do nothing, yet the key is still swallowed, so it cannot
      // reach another handler. F4 below works the same way.
      if (cmdCancel->isVisible() && cmdCancel->isEnabled()) cmdCancel->click();
      return true;
    }
    if (key->key() == Qt::Key_F4 && ModCommon::IsPlainKey(key)) {
      if (cmdDelete->isEnabled()) cmdDelete->click();
      return true;
    }
    // Limited to the grid, so that Enter on a button is left to that button.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched == fpSpread1) {
      ChangeByDoubleClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmGDZCList::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The unload waits for the event loop because the window is still inside its own show event; the
  // timer lapses if the window is destroyed first.
  if (!listRead_) {
    // Nothing to show: the list goes as it came, its failure told.
    QTimer::singleShot(0, this, [this] { ModWindows::Unload(this); });
    return;
  }
  ModWindows::WatchActivation(this, [this] { Activated(); });
}

void frmGDZCList::Activated() {
  // Checks the list and the top-level window around it, so that a minimised one does not bring its
  // tab forward.
  if (isMinimized() || window()->isMinimized()) return;
  ModTabManager::ActivateTab(windowTitle(), false);
}
