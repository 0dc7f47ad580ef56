// The transfer scheme editor's grid: leaving a cell finds the account and judges the line, a mode
// sets the ratio cell, Enter walks the line and opens the next, "..." opens the formula editor,
// F7 and the right button the account picker. Nothing is pasted into the grid; the clipboard is
// left alone.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <functional>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accounts/ui/frmAccountSelect.h"
#include "widgets/KeyFilters.h"
#include "widgets/ui/WindowHelpers.h"
#include "data/BusyText.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "transfers/AutoBillStore.h"
#include "transfers/SchemeSheet.h"
#include "transfers/ui/frmAutoBillEdit.h"
#include "transfers/ui/FrmFormula.h"

namespace {

using SchemeChecks::SchemeLine;
namespace AutoBillEditGridCol = SchemeChecks::Col;

const QString kAccountTip = QStringLiteral("按[F7]键或鼠标右键选择科目。");

// A cell editor takes no text from the mouse: no middle-button paste, no drop, no context menu
// with 粘贴. A right press in it asks for the account picker as one on the grid does.
class NoPasteFilter : public QObject {
 public:
  NoPasteFilter(QObject* parent, std::function<void()> rightPress)
      : QObject(parent), rightPress_(std::move(rightPress)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::MiddleButton) return true;
        if (button == Qt::RightButton) {
          if (event->type() == QEvent::MouseButtonPress) QTimer::singleShot(0, watched, rightPress_);
          return true;
        }
        return false;
      }
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return true;
      default:
        return false;
    }
  }

 private:
  std::function<void()> rightPress_;
};

}  // namespace

void frmAutoBillEdit::ConnectGrid() {
  fpSpread1->setAcceptDrops(false);
  fpSpread1->setContextMenuPolicy(Qt::NoContextMenu);
  connect(fpSpread1, &SpreadGrid::leaveCell, this, &frmAutoBillEdit::OnLeaveCell);
  connect(fpSpread1, &SpreadGrid::cellChanged, this, &frmAutoBillEdit::OnCellChanged);
  connect(fpSpread1, &SpreadGrid::keyDown, this, &frmAutoBillEdit::OnKeyDown);
  connect(fpSpread1, &SpreadGrid::keyPress, this, &frmAutoBillEdit::OnKeyPress);
  connect(fpSpread1, &SpreadGrid::buttonClicked, this, &frmAutoBillEdit::OnButtonClicked);
  connect(fpSpread1, &SpreadGrid::cellRightClicked, this, [this](int row, int col) {
    if (row < 1) return;
    // The cursor goes where the button was pressed, as a left press would put it.
    if (row != fpSpread1->CurrentRow() || col != fpSpread1->CurrentColumn()) fpSpread1->SetCurrentCell(row, col);
    if (fpSpread1->CurrentRow() == row && fpSpread1->CurrentColumn() == col) PickAccount();
  });
  connect(fpSpread1, &SpreadGrid::cellTipRequested, this, [](int, int col, QString* tip) {
    if (col == AutoBillEditGridCol::kAccount) *tip = kAccountTip;
  });
  // Every cell editor the grid opens gets the mouse filter as it is made.
  noPaste_ = new NoPasteFilter(this, [this] {
    if (fpSpread1->CurrentColumn() == AutoBillEditGridCol::kAccount) PickAccount();
  });
  fpSpread1->viewport()->installEventFilter(this);
}

bool frmAutoBillEdit::WatchEditors(QObject* watched, QEvent* event) {
  if (watched != fpSpread1->viewport() || event->type() != QEvent::ChildAdded) return false;
  QObject* child = static_cast<QChildEvent*>(event)->child();
  if (child->isWidgetType()) child->installEventFilter(noPaste_);
  return true;
}

// --- leaving a cell -------------------------------------------------------------------------------

void frmAutoBillEdit::OnLeaveCell(int row, int col, int newRow, int, bool* cancel) {
  if (moving_ || loading_ || row < 1 || newRow < 1 || row > Sheet().RowCount()) return;
  if (!SchemeChecks::HasAnyValue(Line(row))) return;
  if (col == AutoBillEditGridCol::kAccount && !Line(row).AccountText.trimmed().isEmpty() && !TakeLineAccount(row)) {
    *cancel = true;
    return;
  }
  if (newRow != row) {
    if (const std::optional<int> column = JudgeLine(row)) {
      *cancel = true;
      QTimer::singleShot(0, this, [this, row, column = *column] { FocusGridCell(row, column); });
      return;
    }
  }
  accountFilled_ = false;
}

bool frmAutoBillEdit::TakeLineAccount(int row) {
  SchemeLine line = Line(row);
  const StoreLookup<ClsAccount> looked = SchemeChecks::FindLineAccount(line.AccountText);
  // A chart that cannot be read tells nothing of the account: said as what it is, the line kept.
  if (looked.failed) {
    ModCommon::ShowMsg(ModCommon::ReadFailureText(QStringLiteral("科目没有填入。"), QStringLiteral("frmAutoBillEdit")),
                       Msg::OKOnly + Msg::Exclamation);
    return false;
  }
  const std::optional<ClsAccount>& account = looked.found;
  if (!account) {
    line.AccountCode.clear();
    PutLine(row, line);
    ModCommon::ShowMsg(line.AccountText + QStringLiteral("不是有效的科目。"));
    return false;
  }
  FillLineAccount(*account, row, false);
  return true;
}

void frmAutoBillEdit::FillLineAccount(const ClsAccount& account, int row, bool keepSide) {
  SchemeLine line = Line(row);
  const QString code = account.AccountCode();
  const bool sameAccount = line.AccountCode == code;
  line.AccountCode = code;
  line.AccountText = SchemeChecks::AccountCellText(code);
  // The items (project, party, department, clerk) were chosen for the account: they stay with it
  // and go when the line takes another one.
  if (sameAccount && !line.DetailId.isEmpty()) {
    line.AccountText += ModAutoBill::GetLineAssistantText(line.DetailId.toInt());
  }
  if (!sameAccount) {
    line.ProjectId.clear();
    line.CustomerId.clear();
    line.DepartId.clear();
    line.ClerkId.clear();
  }
  if (!keepSide && (account.DebitCredit() == SchemeChecks::kDebit || account.DebitCredit() == SchemeChecks::kCredit)) {
    line.Side = account.DebitCredit();
  }
  PutLine(row, line);
  accountFilled_ = true;
}

std::optional<int> frmAutoBillEdit::JudgeLine(int row) {
  SchemeLine line = Line(row);
  const std::optional<SchemeChecks::LineProblem> problem = SchemeChecks::JudgeLine(line);
  PutLine(row, line);
  if (!problem) return std::nullopt;
  ModCommon::ShowMsg(problem->Message);
  return problem->Column;
}

// --- modes and formulas ---------------------------------------------------------------------------

void frmAutoBillEdit::OnCellChanged(int row, int col) {
  if (loading_ || col != AutoBillEditGridCol::kMode) return;
  OnModeChosen(row);
}

void frmAutoBillEdit::OnModeChosen(int row) {
  GridModel& grid = Sheet();
  const auto transferInRows = [&grid] {
    std::vector<int> rows;
    for (int r = 1; r <= grid.RowCount(); ++r) {
      if (SchemeChecks::ModeOf(grid.Text(r, AutoBillEditGridCol::kMode)) == SchemeChecks::kTransferIn)
        rows.push_back(r);
    }
    return rows;
  };
  loading_ = true;
  switch (SchemeChecks::ModeOf(grid.Text(row, AutoBillEditGridCol::kMode))) {
    case SchemeChecks::kOutByFormula:
      grid.SetText(row, AutoBillEditGridCol::kRatio, QString());
      SchemeSheet::LockRatio(grid, row, true);
      QTimer::singleShot(0, this, [this, row] {
        if (row <= Sheet().RowCount()) fpSpread1->SetCurrentCell(row, AutoBillEditGridCol::kFormulaButton);
      });
      break;
    case SchemeChecks::kOutOfBalance:
    case SchemeChecks::kOutOfMovement:
      SchemeSheet::LockRatio(grid, row, false);
      break;
    case SchemeChecks::kTransferIn:
      // A line that was a formula line takes a ratio again, whether it is the only transfer-in
      // line (100 for now) or one of several.
      SchemeSheet::LockRatio(grid, row, false);
      break;
    default:
      break;
  }
  const std::vector<int> in = transferInRows();
  if (in.size() == 1) grid.SetNumber(in.front(), AutoBillEditGridCol::kRatio, 100);
  loading_ = false;
}

void frmAutoBillEdit::OnButtonClicked(int row, int col) {
  if (col != AutoBillEditGridCol::kFormulaButton || row < 1) return;
  SchemeLine line = Line(row);
  if (line.Mode != SchemeChecks::kOutByFormula || line.AccountCode.isEmpty()) return;
  const std::optional<ClsAccount> account = ModAccount::GetAccount(line.AccountCode);
  if (!account) return;
  const QString result = line.Formula.isEmpty()
                             ? FrmFormula::CreateFormula(*account, this)
                             : FrmFormula::EditFormula(*account, line.Formula, line.QuantityFormula, this);
  if (result.isEmpty()) return;
  line.Formula = result.section(QLatin1Char('|'), 0, 0);
  line.QuantityFormula = result.section(QLatin1Char('|'), 1);
  PutLine(row, line);
}

// --- keys -----------------------------------------------------------------------------------------

void frmAutoBillEdit::OnKeyDown(GridKeyEvent* key) {
  if (key->IsPaste()) {
    key->swallow = true;
    return;
  }
  if (!ModCommon::IsEnterKey(key->key)) return;
  key->swallow = true;
  const int row = fpSpread1->CurrentRow();
  const int col = fpSpread1->CurrentColumn();
  if (row < 1) return;
  // The editor is closed from outside its own key handling.
  QTimer::singleShot(0, this, [this, row, col] { EnterInGrid(row, col); });
}

void frmAutoBillEdit::OnKeyPress(GridKeyEvent* key) {
  for (const QChar c : key->text) {
    if (c == QLatin1Char(' ') || ModCommon::KeyNoSymbol(c.unicode()) == 0) {
      key->swallow = true;
      return;
    }
  }
}

void frmAutoBillEdit::EnterInGrid(int row, int col) {
  CommitOpenEditor();
  if (row > Sheet().RowCount()) return;
  if (col < AutoBillEditGridCol::kRatio) {
    fpSpread1->SetCurrentCell(row, col + 1);
    return;
  }
  if (col > AutoBillEditGridCol::kFormulaButton) return;
  if (row == Sheet().RowCount()) SchemeSheet::InsertLines(Sheet(), row + 1);
  if (SchemeChecks::HasAnyValue(Line(row))) {
    if (const std::optional<int> column = JudgeLine(row)) {
      FocusGridCell(row, column.value());
      return;
    }
  }
  accountFilled_ = false;
  if (Line(row).RowState != SchemeChecks::kComplete) return;
  MoveCursor(row + 1, AutoBillEditGridCol::kExplanation);
  Sheet().SetText(row + 1, AutoBillEditGridCol::kExplanation, Sheet().Text(row, AutoBillEditGridCol::kExplanation));
}

void frmAutoBillEdit::PickAccount() {
  QWidget* focus = QApplication::focusWidget();
  const bool inGrid = focus && (focus == fpSpread1 || fpSpread1->isAncestorOf(focus));
  const int row = fpSpread1->CurrentRow();
  if (!inGrid || row < 1 || fpSpread1->CurrentColumn() != AutoBillEditGridCol::kAccount) return;
  CommitOpenEditor();
  const std::optional<ClsAccount> account = frmAccountSelect::ShowForm(0, this);
  if (!account) return;
  FillLineAccount(*account, row, false);
}
