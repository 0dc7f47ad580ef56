// The transfer scheme editor: its controls, opening a scheme, the period chooser, the lines'
// buttons and 保存. The grid's events are in frmAutoBillEditGrid.cpp.

#include "transfers/ui/frmAutoBillEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/BusyText.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "transfers/AutoBillStore.h"
#include "transfers/SchemeSheet.h"
#include "vouchers/ModBillType.h"

namespace {

using SchemeChecks::SchemeLine;
namespace AutoBillEditCol = SchemeChecks::Col;

// Save compares the window title with these two captions before it emits saved, so they must match
// the texts frmAutoBill::OpenEditor passes in.
const QString kNewCaption = QStringLiteral("新增自动转账");
const QString kAutoBillEditEditCaption = QStringLiteral("修改自动转账");

// Auto-default is off so that Enter does not press a button that lacks the focus. An empty tip
// sets none, as for the chooser's two buttons.
QPushButton* AutoBillEditButton(const char* name, const QString& text, const QString& tip, QWidget* parent) {
  auto* button = Paper::Named(new QPushButton(text, parent), name);
  button->setAutoDefault(false);
  if (!tip.isEmpty()) button->setToolTip(tip);
  return button;
}

QLabel* AutoBillEditCaption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  Paper::Paint(label);
  return label;
}

}  // namespace

// The order matters: BuildChooser lays its panel over the grid and names the controls of Build in
// its tab order, so Build must have run. ConnectGrid likewise follows the creation of the grid.
frmAutoBillEdit::frmAutoBillEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAutoBillEdit"));
  setWindowTitle(QStringLiteral("自动转帐编辑"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);
  Build();
  BuildChooser();
  ConnectGrid();
  ModColor::SetFormColor(this);
  ModCommon::CenterForm(this);
  ModWindows::Register(this);
}

GridModel& frmAutoBillEdit::Sheet() { return fpSpread1->Model(); }

void frmAutoBillEdit::Build() {
  txtName = Paper::Named(new QLineEdit(this), "txtName");
  ModCommon::LimitTyping(txtName, 60);
  txtRanges = Paper::Named(new QLineEdit(this), "txtRanges");
  // The months are entered through the chooser alone, which opens when this box gets the focus.
  // The text is a comma-separated list such as "1,3,12".
  txtRanges->setReadOnly(true);
  txtRanges->setPlaceholderText(QStringLiteral("点击选择期间"));
  cmbType = Paper::Named(new QComboBox(this), "cmbType");
  cmbType->setMinimumWidth(70);
  auto* header = new QHBoxLayout;
  header->addWidget(AutoBillEditCaption(QStringLiteral("凭证名称："), this));
  header->addWidget(txtName, 3);
  header->addSpacing(10);
  header->addWidget(AutoBillEditCaption(QStringLiteral("凭证期间："), this));
  header->addWidget(txtRanges, 2);
  header->addSpacing(10);
  header->addWidget(AutoBillEditCaption(QStringLiteral("凭证字："), this));
  header->addWidget(cmbType);

  fpSpread1 = Paper::Named(new SpreadGrid(this), "fpSpread1");
  SchemeSheet::SetUp(fpSpread1->Model());

  cmdSave = AutoBillEditButton("cmdSave", QStringLiteral("保存(F3)"), QStringLiteral("保存自动转帐定义"), this);
  cmdNew = AutoBillEditButton("cmdNew", QStringLiteral("插行(F9)"), QStringLiteral("在当前行插入定义"), this);
  cmdRemove = AutoBillEditButton("cmdRemove", QStringLiteral("删行(F11)"), QStringLiteral("删除当前行定义"), this);
  cmdReset = AutoBillEditButton("cmdReset", QStringLiteral("重置(&R)"), QStringLiteral("重新设置为保存时的定义"), this);
  cmdExit = AutoBillEditButton("cmdExit", QStringLiteral("返回(&E)"), QStringLiteral("返回到自动转帐列表"), this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {cmdSave, cmdNew, cmdRemove, cmdReset, cmdExit}) buttons->addWidget(button);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(8);
  layout->addLayout(header);
  layout->addWidget(fpSpread1, 1);
  layout->addLayout(buttons);
  setFixedSize(ModCommon::TwipsToPixels(10605), ModCommon::TwipsToPixels(4785));

  // Save returns a bool, which the click has no use for; the lambda drops it.
  connect(cmdSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(cmdNew, &QPushButton::clicked, this, &frmAutoBillEdit::InsertLine);
  connect(cmdRemove, &QPushButton::clicked, this, &frmAutoBillEdit::RemoveLine);
  connect(cmdReset, &QPushButton::clicked, this, &frmAutoBillEdit::Reset);
  connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
  // Unlike the list window's keys, these call the actions directly and not through a button. F7
  // has no button here and opens the account picker.
  const auto key = [this](Qt::Key k, auto slot) {
    auto* shortcut = new QShortcut(QKeySequence(k), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, slot);
  };
  key(Qt::Key_F3, [this] { Save(); });
  key(Qt::Key_F9, [this] { InsertLine(); });
  key(Qt::Key_F11, [this] { RemoveLine(); });
  key(Qt::Key_F7, [this] { PickAccount(); });
}

void frmAutoBillEdit::BuildChooser() {
  // The chooser lies over the grid, under the period box, until a month is confirmed: on a raised
  // panel of its own, so that its caption covers the grid's heading instead of standing on it.
  rangePanel_ = new QFrame(this);
  rangePanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  rangePanel_->setLineWidth(1);
  Paper::Paint(rangePanel_);
  rangePanel_->setAutoFillBackground(true);
  FraRange = Paper::Named(new QGroupBox(QStringLiteral("选择期间"), rangePanel_), "FraRange");
  Paper::Paint(FraRange);
  FraRange->setAutoFillBackground(true);
  auto* panel = new QVBoxLayout(rangePanel_);
  panel->setContentsMargins(6, 4, 6, 6);
  panel->addWidget(FraRange);
  LstRange = Paper::Named(new QListWidget(FraRange), "LstRange");
  LstRange->setFlow(QListView::LeftToRight);
  LstRange->setWrapping(true);
  LstRange->setGridSize(QSize(46, 24));
  LstRange->setFixedHeight(80);
  // Month n is item n - 1, and its text is the number itself; OpenChooser and ConfirmChooser rely
  // on both.
  for (int month = 1; month <= 12; ++month) {
    auto* item = new QListWidgetItem(QString::number(month), LstRange);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
  }
  ChkAll = Paper::Named(new QCheckBox(QStringLiteral("全选"), FraRange), "ChkAll");
  Paper::Paint(ChkAll);
  CmdOK = AutoBillEditButton("CmdOK", QStringLiteral("确定(&N)"), QString(), FraRange);
  CmdCancel = AutoBillEditButton("CmdCancel", QStringLiteral("取消(ESC)"), QString(), FraRange);
  auto* row = new QHBoxLayout;
  row->addWidget(ChkAll);
  row->addStretch(1);
  row->addWidget(CmdOK);
  row->addWidget(CmdCancel);
  auto* layout = new QVBoxLayout(FraRange);
  layout->addWidget(LstRange);
  layout->addLayout(row);
  rangePanel_->hide();

  // The chooser's controls stand between the period box and the type box, so Tab walks through the
  // months while the panel is open and skips them while it is hidden.
  setTabOrder(txtName, txtRanges);
  setTabOrder(txtRanges, LstRange);
  setTabOrder(LstRange, ChkAll);
  setTabOrder(ChkAll, CmdOK);
  setTabOrder(CmdOK, CmdCancel);
  setTabOrder(CmdCancel, cmbType);
  setTabOrder(cmbType, fpSpread1);
  setTabOrder(fpSpread1, cmdSave);
  setTabOrder(cmdSave, cmdNew);
  setTabOrder(cmdNew, cmdRemove);
  setTabOrder(cmdRemove, cmdReset);
  setTabOrder(cmdReset, cmdExit);

  // clicked comes from the user alone, so when OnFocusChanged unticks ChkAll by code, the months
  // are not touched from here.
  connect(ChkAll, &QCheckBox::clicked, this, [this](bool all) {
    for (int k = 0; k < LstRange->count(); ++k) LstRange->item(k)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
  });
  connect(CmdOK, &QPushButton::clicked, this, &frmAutoBillEdit::ConfirmChooser);
  connect(CmdCancel, &QPushButton::clicked, this, &frmAutoBillEdit::CancelChooser);
  // The signal belongs to the application and reports every focus change in it, so OnFocusChanged
  // has to sort out the ones that concern the chooser.
  connect(qApp, &QApplication::focusChanged, this, &frmAutoBillEdit::OnFocusChanged);
  // The window sees the keys of its boxes and buttons first; the grid reports its own.
  for (QWidget* child : findChildren<QWidget*>()) {
    // The filter reaches only the widgets that exist by now, which is why this loop stands after
    // all controls are built. A control added later needs its own installEventFilter to get the
    // Enter and Esc handling.
    if (child != fpSpread1 && !fpSpread1->isAncestorOf(child)) child->installEventFilter(this);
  }
}

// --- opening ------------------------------------------------------------------------------------

void frmAutoBillEdit::FillTypes(const QString& wanted) {
  // The box is cleared before the read, so after a failure it is empty instead of offering types
  // left from an earlier fill.
  cmbType->clear();
  const std::optional<QStringList> names = ModBillType::GetBillTypeNames();
  if (!names) {
    ModCommon::ShowInternalError();
    return;
  }
  cmbType->addItems(*names);
  // A new scheme proposes the type the period-end vouchers take, the scheme's last: 转 of 收/付/转,
  // 记账 of the single type. A stored scheme shows its own, or none when its set has no such type.
  cmbType->setCurrentIndex(wanted.isEmpty() ? static_cast<int>(names->size()) - 1 : static_cast<int>(names->indexOf(wanted)));
}

// Serves both a new scheme, with masterId 0, and a stored one, and Reset calls it again. loading_
// is raised before anything is changed and dropped once the lines are in, so writes made by the
// load can be told from the user's. The open cell has to be closed before the sheet is cleared
// under it.
void frmAutoBillEdit::InitForm(const QString& caption, qint32 masterId) {
  setWindowTitle(caption);
  schemeId_ = masterId;
  loading_ = true;
  // What an open cell holds is dropped with the rest of the lines.
  CommitOpenEditor();
  GridModel& grid = Sheet();
  std::optional<ClsAutoBillMaster> scheme;
  if (masterId != 0) {
    scheme = ModAutoBill::GetAutoBillMaster(masterId);
    if (!scheme) ModCommon::ShowInternalError();
  }
  FillTypes(scheme ? ModBillType::GetBillTypeName(scheme->BillType) : QString());
  txtName->setText(scheme ? scheme->Name : QString());
  txtRanges->setText(scheme ? scheme->Ranges : QString());
  // The sheet is cleared for a stored scheme too, so no line of the former content remains below a
  // shorter scheme.
  SchemeSheet::ClearValues(grid);
  if (scheme) SchemeSheet::FillDetailGrid(grid, scheme->Details);
  loading_ = false;
}

// schemeId_ decides what comes back: the stored scheme, read again, or an empty form when it is 0.
void frmAutoBillEdit::Reset() { InitForm(windowTitle(), schemeId_); }

// --- the period chooser ---------------------------------------------------------------------------

bool frmAutoBillEdit::InChooser(const QWidget* widget) const {
  return widget && (widget == rangePanel_ || rangePanel_->isAncestorOf(widget));
}

void frmAutoBillEdit::OpenChooser() {
  // The months in the box are ticked: "1,3,12" ticks items 0, 2 and 11. Text that is not a number,
  // or lies outside 1 to 12, is skipped.
  for (const QString& month : txtRanges->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int number = month.trimmed().toInt(&ok);
    if (ok && number >= 1 && number <= LstRange->count()) LstRange->item(number - 1)->setCheckState(Qt::Checked);
  }
  const QRect box = txtRanges->geometry();
  const QSize size = rangePanel_->sizeHint();
  const int width = std::max(size.width(), 220);
  // The panel starts under the left edge of the period box but is moved left where it would run
  // out of the window. In a window 700 wide with a panel of 220, left is at most 476.
  const int left = std::min(box.left(), this->width() - width - 4);
  rangePanel_->setGeometry(left, box.bottom() + 2, width, size.height());
  rangePanel_->raise();
  rangePanel_->show();
  LstRange->setFocus();
  // Without a current item the arrow keys and Space would have no month to start from.
  if (!LstRange->currentItem()) LstRange->setCurrentRow(0);
}

// The months are joined in list order, whatever order they were ticked in, so ticking 12 and then
// 1 gives "1,12". No tick gives an empty text. CancelChooser then merely closes the panel; the
// text just set stays.
void frmAutoBillEdit::ConfirmChooser() {
  QStringList months;
  for (int k = 0; k < LstRange->count(); ++k) {
    if (LstRange->item(k)->checkState() == Qt::Checked) months << LstRange->item(k)->text();
  }
  txtRanges->setText(months.join(QLatin1Char(',')));
  CancelChooser();
}

// Does nothing while the chooser is closed, so Esc may call it at any time. closingChooser_ makes
// OnFocusChanged ignore the move to cmbType, which it would otherwise take for the user leaving
// the chooser.
void frmAutoBillEdit::CancelChooser() {
  if (!FraRange->isVisible()) return;
  // The focus leaves the chooser before it goes, so that it does not fall back on the period box
  // and open it again.
  closingChooser_ = true;
  if (InChooser(QApplication::focusWidget())) cmbType->setFocus();
  rangePanel_->hide();
  closingChooser_ = false;
}

// Opens the chooser when the period box gets the focus and closes it when the focus leaves the
// panel or reaches the type box. Moves between controls inside the panel change nothing.
void frmAutoBillEdit::OnFocusChanged(QWidget* old, QWidget* now) {
  if (closingChooser_) return;
  if (now == txtRanges && !FraRange->isVisible()) {
    OpenChooser();
    return;
  }
  if (!FraRange->isVisible() || !(InChooser(old) || now == cmbType)) return;
  // No widget has the focus, as when the user switches to another program. The panel is hidden but
  // the ticks are kept.
  if (!now) {
    rangePanel_->hide();
    return;
  }
  if (InChooser(now)) return;
  // Left for another control: what was ticked and not confirmed is forgotten.
  rangePanel_->hide();
  // The period box still holds the confirmed months, and OpenChooser ticks them again from its
  // text next time.
  for (int k = 0; k < LstRange->count(); ++k) LstRange->item(k)->setCheckState(Qt::Unchecked);
  ChkAll->setChecked(false);
  // Leaving the chooser leads to the type box, wherever the user clicked. The panel is hidden by
  // now, so the focus change this causes ends at the visibility test above.
  if (now != cmbType) cmbType->setFocus();
}

// --- keys -----------------------------------------------------------------------------------------

bool frmAutoBillEdit::eventFilter(QObject* watched, QEvent* event) {
  if (WatchEditors(watched, event)) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() && watched == QApplication::focusWidget()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // A check box is an abstract button too, but Enter should move on from it and not toggle it,
      // so it is excluded here.
      if (auto* button = qobject_cast<QAbstractButton*>(watched); button && button->isEnabled() &&
                                                                   !qobject_cast<QCheckBox*>(watched)) {
        button->click();
      } else {
        ModSendKey::SendTab(this);
      }
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      CancelChooser();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmAutoBillEdit::keyPressEvent(QKeyEvent* event) {
  // Esc closes the period chooser and never the window; Enter presses no default button.
  if (event->key() == Qt::Key_Escape) {
    CancelChooser();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

bool frmAutoBillEdit::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // The picker has just filled a line: the user goes on in the grid.
  if (event->type() == QEvent::WindowActivate && accountFilled_ && firstActivation_) {
    if (fpSpread1->isVisible() && fpSpread1->isEnabled()) fpSpread1->setFocus();
    firstActivation_ = false;
  }
  return handled;
}

// --- lines ------------------------------------------------------------------------------------------

SchemeLine frmAutoBillEdit::Line(int row) const { return SchemeSheet::ReadLine(fpSpread1->Model(), row); }

// The former value of loading_ is restored instead of false, so a call made during a load does not
// end that load's state early.
void frmAutoBillEdit::PutLine(int row, const SchemeLine& line) {
  const bool loading = loading_;
  loading_ = true;
  SchemeSheet::WriteLine(Sheet(), row, line);
  loading_ = loading;
}

// The line goes in below the cursor: with the cursor on row 3 the position is 4. With no current
// row it goes to the end, so a sheet of 5 rows gets position 6. An open cell is committed first,
// before the rows shift.
void frmAutoBillEdit::InsertLine() {
  CommitOpenEditor();
  const int row = fpSpread1->CurrentRow();
  SchemeSheet::InsertLines(Sheet(), row >= 1 ? row + 1 : Sheet().RowCount() + 1);
}

// moving_ is raised during the deletion because removing a row can shift the cursor without the
// user having moved it.
void frmAutoBillEdit::RemoveLine() {
  const int row = fpSpread1->CurrentRow();
  if (row < 1 || Sheet().RowCount() < 1) return;
  CommitOpenEditor();
  moving_ = true;
  Sheet().DeleteRows(row);
  moving_ = false;
}

// Takes over the text of a cell being edited, then gives the focus back to the grid, as the editor
// that had it is closing. Inserting, removing, loading and saving call this first, so that they
// work on the sheet's real content.
void frmAutoBillEdit::CommitOpenEditor() {
  if (!fpSpread1->IsEditing()) return;
  fpSpread1->CommitEdit();
  fpSpread1->setFocus();
}

// moving_ marks a cursor change as made by the code and is dropped as soon as the cell is set.
void frmAutoBillEdit::MoveCursor(int row, int col) {
  moving_ = true;
  fpSpread1->SetCurrentCell(row, col);
  moving_ = false;
}

void frmAutoBillEdit::FocusGridCell(int row, int col) {
  fpSpread1->setFocus();
  // A row below 1 means the problem names no line; the grid gets the focus and its cursor stays.
  if (row >= 1) MoveCursor(row, col);
}

// The message comes first, because its box takes the focus while it is open; the control at fault
// gets the focus afterwards. An empty message moves the focus only.
void frmAutoBillEdit::Show(const SchemeChecks::SchemeProblem& problem) {
  if (!problem.Message.isEmpty()) ModCommon::ShowMsg(problem.Message, problem.Style);
  using Field = SchemeChecks::Focus::Field;
  switch (problem.Where.Where) {
    case Field::Name: txtName->setFocus(); break;
    case Field::Ranges:
      // The chooser opens with the focus, and also when the box had it already.
      txtRanges->setFocus();
      if (!FraRange->isVisible()) OpenChooser();
      break;
    case Field::Type: cmbType->setFocus(); break;
    case Field::Grid: FocusGridCell(problem.Where.Line, problem.Where.Column); break;
    case Field::None: break;
  }
}

// --- 保存 -----------------------------------------------------------------------------------------

bool frmAutoBillEdit::Save() {
  CommitOpenEditor();
  const SchemeChecks::SchemeHeader header{txtName->text(), txtRanges->text(), cmbType->currentText()};
  if (auto problem = SchemeChecks::FindIllegalText(header, SchemeSheet::ReadLines(Sheet()))) {
    Show(*problem);
    return false;
  }
  for (int row = 1; row <= Sheet().RowCount(); ++row) {
    const SchemeLine line = Line(row);
    if (SchemeChecks::IsBlank(line)) continue;
    const StoreLookup<ClsAccount> looked = SchemeChecks::FindLineAccount(line.AccountText);
    // A failed read is kept apart from an account that was not found, so the user is not told that
    // a correct account is invalid when the data could not be read.
    if (looked.failed) {
      ModCommon::ShowMsg(ModCommon::ReadFailureText(QStringLiteral("保存失败，请重试。"), QStringLiteral("frmAutoBillEdit")),
                         Msg::OKOnly + Msg::Exclamation);
      FocusGridCell(row, AutoBillEditCol::kAccount);
      return false;
    }
    const std::optional<ClsAccount>& account = looked.found;
    if (!account) {
      // Spaces alone count as nothing entered, so they bring the request for an account and not
      // the message about an invalid one.
      const bool typed = !line.AccountText.trimmed().isEmpty();
      ModCommon::ShowMsg(typed ? line.AccountText + QStringLiteral("不是有效的科目。") : QStringLiteral("请输入科目。"));
      FocusGridCell(row, AutoBillEditCol::kAccount);
      return false;
    }
    FillLineAccount(*account, row, true);
  }
  const int cursor = fpSpread1->CurrentRow();
  // The line under the cursor is judged separately, since the user may save without ever leaving
  // it. JudgeLine returns the column to go back to, or nothing when the line is in order.
  if (cursor >= 1 && cursor <= Sheet().RowCount() && SchemeChecks::HasAnyValue(Line(cursor))) {
    if (const std::optional<int> column = JudgeLine(cursor)) {
      FocusGridCell(cursor, *column);
      return false;
    }
  }
  // The lines are read again, because the sheet may have changed since the first check, when
  // FillLineAccount ran on each line in use. The validation and the stored details both use this
  // one reading.
  const std::vector<SchemeLine> lines = SchemeSheet::ReadLines(Sheet());
  if (auto problem = SchemeChecks::ValidateScheme(header, lines, ModAccount::IsDetailAccount)) {
    Show(*problem);
    return false;
  }

  ClsAutoBillMaster scheme;
  scheme.ID = schemeId_;
  scheme.Name = header.Name;
  scheme.Ranges = header.Ranges;
  scheme.BillType = ModBillType::GetBillTypeCode(header.Type.trimmed(), 0);
  scheme.Details = SchemeChecks::BuildDetails(lines);
  // An ID of 0 marks a scheme not stored yet, which is inserted; any other ID is updated. On
  // failure the editor stays open with the user's entries.
  const bool stored = schemeId_ != 0 ? ModAutoBill::UpdateAutoBill(scheme) : ModAutoBill::InsertAutoBill(scheme);
  if (!stored) {
    ModCommon::ShowMsg(QStringLiteral("保存失败。"));
    return false;
  }
  schemeId_ = scheme.ID;
  ModCommon::ShowMsg(QStringLiteral("保存成功。"));
  // saved goes out before accept, so the list behind is refilled before exec returns to it.
  if (windowTitle() == kNewCaption || windowTitle() == kAutoBillEditEditCaption) Q_EMIT saved();
  accept();
  return true;
}
