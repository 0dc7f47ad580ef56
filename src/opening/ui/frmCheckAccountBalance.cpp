#include "opening/ui/frmCheckAccountBalance.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/AccountLookups.h"
#include "widgets/ui/WindowHelpers.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "opening/ItemRowTakeover.h"
#include "opening/ItemSheet.h"
#include "opening/OpeningGuard.h"
#include "opening/OpeningPeriod.h"
#include "opening/SheetFigures.h"
#include "report/GridModel.h"

namespace ItemCol = Opening::ItemCol;

namespace {

constexpr Grid::Rgb kHighlight = Grid::MakeRgb(204, 204, 255);
constexpr Grid::Rgb kSubtotalBack = Grid::MakeRgb(255, 255, 223);
const QString kCheckAccountBalanceCaption = QStringLiteral("核算项目余额");

}  // namespace

frmCheckAccountBalance::frmCheckAccountBalance(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCheckAccountBalance"));
  setWindowTitle(kCheckAccountBalanceCaption);
  ModCommon::MakeFixedDialog(this);
  resize(ModCommon::TwipsToPixels(11400), ModCommon::TwipsToPixels(6000));

  auto* layout = new QVBoxLayout(this);
  lblAccount_ = new QLabel(this);
  lblAccount_->setObjectName(QStringLiteral("lblAccount"));
  QFont bold = lblAccount_->font();
  bold.setPointSize(12);
  bold.setBold(true);
  lblAccount_->setFont(bold);
  layout->addWidget(lblAccount_);
  auto* linSep = new QFrame(this);
  linSep->setObjectName(QStringLiteral("linSep"));
  linSep->setFrameShape(QFrame::HLine);
  layout->addWidget(linSep);

  spdCheckAccountBalance_ = new SpreadGrid(this);
  spdCheckAccountBalance_->setObjectName(QStringLiteral("spdCheckAccountBalance"));
  layout->addWidget(spdCheckAccountBalance_, 1);
  connect(spdCheckAccountBalance_, &SpreadGrid::editChange, this,
          [this](int row, int col, const QString& text) { OnEdit(row, col, &text); });
  connect(spdCheckAccountBalance_, &SpreadGrid::cellChanged, this, [this](int row, int col) { OnEdit(row, col, nullptr); });
  // Enter moves on to the next figure and keeps typing there.
  spdCheckAccountBalance_->SetEnterWalk(SpreadGrid::EnterWalk::Next);
  connect(spdCheckAccountBalance_, &SpreadGrid::leaveCell, this, [this](int row, int, int newRow, int, bool*) {
    if (newRow > 0 && newRow != row) MoveHighlight(newRow);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cmdSave_ = new QPushButton(QStringLiteral("保存(F3)"), this);
  cmdSave_->setObjectName(QStringLiteral("cmdSave"));
  cmdClose_ = new QPushButton(QStringLiteral("关闭(F12)"), this);
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  for (QPushButton* button : {cmdSave_, cmdClose_}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  connect(cmdSave_, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
}

frmCheckAccountBalance::~frmCheckAccountBalance() = default;

bool frmCheckAccountBalance::DebitSide() const { return side_.trimmed() == Opening::kDebitSide; }

// The opener sets the account after creating the window, so the sheet is read when it first shows.
void frmCheckAccountBalance::showEvent(QShowEvent* event) {
  if (!loaded_) {
    loaded_ = true;
    ModCommon::CenterForm(this);
    ModColor::SetFormColor(this);
    Load();
    if (spdCheckAccountBalance_->isEnabled()) spdCheckAccountBalance_->setFocus(Qt::OtherFocusReason);
  }
  QDialog::showEvent(event);
}

void frmCheckAccountBalance::Load() {
  period_ = Opening::OpeningPeriod().value_or(0);
  GridModel& cells = spdCheckAccountBalance_->Model();
  cells.SetRedraw(false);
  const std::optional<bool> foreign = Opening::KeepsForeignOpenings(accCode_);
  Opening::LayOutItemSheet(cells, Opening::IsJanuaryStart(period_), foreign.value_or(false));
  const auto lines = foreign ? Opening::ReadItemLines(accCode_, DebitSide(), period_) : std::nullopt;
  if (lines) {
    Opening::FillItemSheet(cells, *lines);
    loadedLines_ = *lines;
  }
  cells.SetRedraw(true);
  // Nothing read is nothing to save or to hand back: the account's row must keep its figures.
  readFailed_ = !lines;
  cmdSave_->setEnabled(!readFailed_);
  if (!lines) ModCommon::ShowInternalError(kCheckAccountBalanceCaption);
  lblAccount_->setText(QStringLiteral("科目:(") + accCode_ + QStringLiteral(")") + ModAccount::GetAccountFullName(accCode_));
  saved_ = true;
  highlighted_ = 0;
}

void frmCheckAccountBalance::OnEdit(int row, int col, const QString* typed) {
  GridModel& cells = spdCheckAccountBalance_->Model();
  if (row < 1 || row > cells.RowCount() || cells.Text(row, ItemCol::Subtotal) == QLatin1String("1")) return;
  if (col != ItemCol::DebitMove && col != ItemCol::CreditMove && col != ItemCol::Opening && col != ItemCol::CurOpening) {
    return;
  }
  if (typed) cells.SetText(row, col, *typed);
  Opening::ApplyItemEdit(cells, row, col, DebitSide());
  // Typing still in the editor may be taken back with Esc: only a committed figure is unsaved.
  if (!typed) saved_ = false;
}

void frmCheckAccountBalance::MoveHighlight(int newRow) {
  GridModel& cells = spdCheckAccountBalance_->Model();
  const auto plain = [&cells](int row) {
    if (row < 1 || row > cells.RowCount()) return;
    const Grid::CellRange whole = Grid::CellRange::Row(row);
    if (cells.Text(row, ItemCol::Subtotal) == QLatin1String("1")) {
      cells.SetBackColor(whole, kSubtotalBack);
    } else {
      cells.ClearBackColor(whole);
    }
    cells.SetFont(whole, Grid::FontSpec{});
  };
  plain(highlighted_);
  highlighted_ = newRow;
  if (newRow < 1 || newRow > cells.RowCount()) return;
  cells.SetBackColor(Grid::CellRange::Row(newRow), kHighlight);
  // Bold at the grid's own size: a larger type would make the row taller than the others and cut
  // its figures, as the opening sheet's current row is not.
  Grid::FontSpec bold;
  bold.bold = true;
  cells.SetFont(Grid::CellRange::Row(newRow), bold);
}

bool frmCheckAccountBalance::cmdSave_Click() {
  // The text in an open editor is the cell's figure for saving and closing; one the cell refused
  // (and said why) leaves nothing saved, rather than the cell's old figure said to be saved.
  if (!spdCheckAccountBalance_->CommitEdit()) return false;
  if (!Opening::SaveItemLines(accCode_, DebitSide(), period_, Opening::ItemLinesOf(spdCheckAccountBalance_->Model()))) {
    ModCommon::ShowMsg(Opening::SaveFailedText(QStringLiteral("保存数据出错!"), QStringLiteral("frmCheckAccountBalance")));
    return false;
  }
  saved_ = true;
  ModCommon::ShowMsg(QStringLiteral("保存成功。"));
  return true;
}

void frmCheckAccountBalance::reject() {
  if (!closing_) close();
}

void frmCheckAccountBalance::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  // The text in an open editor is the cell's figure for saving and closing.
  spdCheckAccountBalance_->CommitEdit();
  // What the account's row takes: the items as stored, whether or not this window changed them.
  std::optional<std::vector<Opening::ItemLine>> stored;
  if (readFailed_) {
    // Closes as "not saved": the opening sheet leaves the account's row alone.
  } else if (!saved_) {
    const int answer = ModCommon::ShowMsg(
        QStringLiteral("输入的数据没有保存,是否要退出?\n注: 选择“是”将强行退出而不保存刚才输入的数据！"),
        Msg::YesNo + Msg::Question);
    if (answer != Msg::Yes) {
      event->ignore();
      return;
    }
    // The figures left are not the items': a save earlier in this window may have changed those.
    // Items that cannot be read back leave the row alone.
    stored = Opening::ReadItemLines(accCode_, DebitSide(), period_);
  } else {
    stored = Opening::ItemLinesOf(spdCheckAccountBalance_->Model());
  }
  Opening::ItemsOutcome outcome;
  if (stored) {
    outcome.changed = !Opening::SameItems(*stored, loadedLines_);
    if (Opening::SubtotalsAgree(*stored, DebitSide())) {
      outcome.state = Opening::ItemsOutcome::State::Balanced;
      outcome.subtotal = Opening::FirstSubtotal(*stored);
    } else {
      outcome.state = Opening::ItemsOutcome::State::Unbalanced;
      ModCommon::ShowMsg(QStringLiteral("当前科目下设的核算项目数据不平衡!"));
    }
  }
  closing_ = true;
  Q_EMIT itemsClosed(outcome);
  done(QDialog::Rejected);
  event->accept();
}

void frmCheckAccountBalance::keyPressEvent(QKeyEvent* event) {
  if (ModCommon::IsPlainKey(event)) {
    if (event->key() == Qt::Key_F3) {
      if (cmdSave_->isEnabled()) cmdSave_Click();
      return;
    }
    if (event->key() == Qt::Key_F12) {
      close();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}
