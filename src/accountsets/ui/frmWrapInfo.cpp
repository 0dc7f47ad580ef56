#include "accountsets/ui/frmWrapInfo.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "accountsets/AccountWrap.h"
#include "accountsets/CorSheet.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "grid/ui/ModPrintReport.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "report/ModExcel.h"

namespace {

constexpr int kLandscape = 2;
// The printed form is headed by the window's caption.
const QString kPrintTitle =
    QStringLiteral("/fn\"Arial\"/fz\"15\"/fb1/fi0/fu0/fk0/fs1/f1/c委托单位基本信息/n");
const QString kUnreadable = QStringLiteral("委托单位工作簿无法读取。");

}  // namespace

frmWrapInfo::frmWrapInfo(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmWrapInfo"));
  setWindowTitle(QStringLiteral("委托单位基本信息"));
  setWindowIcon(ModCommon::GetIcon());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);

  fpSpread1 = new SpreadGrid(this);
  fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("PicCmd"));
  auto* back = new QPushButton(QStringLiteral("返回(&E)"), bar);
  back->setObjectName(QStringLiteral("cmdReturn"));
  auto* save = new QPushButton(QStringLiteral("保存(F3)"), bar);
  save->setObjectName(QStringLiteral("CmdSave"));
  auto* print = new QPushButton(QStringLiteral("打印(F11)"), bar);
  print->setObjectName(QStringLiteral("CmdPrint"));
  auto* exportButton = new QPushButton(QStringLiteral("导出到Excel(&C)"), bar);
  exportButton->setObjectName(QStringLiteral("CmdExport"));
  auto* barLayout = new QHBoxLayout(bar);
  for (QPushButton* button : {back, save, print, exportButton}) barLayout->addWidget(button);
  barLayout->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fpSpread1, 1);
  layout->addWidget(bar);

  connect(back, &QPushButton::clicked, this, [this] {
    RefreshHomePage();
    close();
  });
  connect(save, &QPushButton::clicked, this, [this] { Save(); });
  connect(print, &QPushButton::clicked, this, &frmWrapInfo::Print);
  connect(exportButton, &QPushButton::clicked, this, &frmWrapInfo::Export);
  // The date cell is picked from a calendar on a double click, before the grid would open its
  // editor there.
  fpSpread1->viewport()->installEventFilter(this);
  connect(fpSpread1, &SpreadGrid::keyDown, this, &frmWrapInfo::OnKeyDown);
  connect(fpSpread1, &SpreadGrid::keyPress, this, &frmWrapInfo::OnKeyPress);
  connect(fpSpread1, &SpreadGrid::cellChanged, this, [this] { changed_ = true; });
  connect(fpSpread1, &SpreadGrid::cellRightClicked, this, [] { QApplication::clipboard()->clear(); });
  connect(fpSpread1, &SpreadGrid::leaveCell, this, [this](int row, int col, int, int, bool*) {
    GridModel& grid = fpSpread1->Model();
    const QString text = grid.RawText(row, col);
    const QString kept = ModCorSheet::CutText(row, col, text);
    if (kept != text) grid.SetText(row, col, kept);
  });

  // A set without a workbook gets a copy of the template; a workbook that cannot be read (or made)
  // leaves the grid empty, and an empty grid is never saved over the stored facts.
  QString error;
  loaded_ = ModCorSheet::EnsureWorkbook() && ModCorSheet::Load(fpSpread1->Model(), &error);
  if (!loaded_) ModCommon::MsgBox(kUnreadable, Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
  // Letters over the columns and numbers beside the rows, as in the workbook: the messages of a
  // save name cells by their row and column.
  fpSpread1->Model().SetHeaderTexts(1, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                        QStringLiteral("D"), QStringLiteral("E")});
  fpSpread1->SetRowHeadersVisible(true);
  fpSpread1->Model().SetToolTip(ModCorSheet::kDateRow, ModCorSheet::kDateCol, QStringLiteral("YYYY-MM-DD"));
  fpSpread1->SetCurrentCell(ModCorSheet::kDateRow, ModCorSheet::kDateCol);
  changed_ = false;
}

bool frmWrapInfo::Save() {
  if (!loaded_) {
    ModCommon::MsgBox(kUnreadable + QStringLiteral("委托信息没有保存。"), Msg::OKOnly + Msg::Exclamation,
                      QStringLiteral("提示信息"));
    return false;
  }
  GridModel& grid = fpSpread1->Model();
  const bool onDate = fpSpread1->CurrentRow() == ModCorSheet::kDateRow &&
                      fpSpread1->CurrentColumn() == ModCorSheet::kDateCol;
  const QString date = grid.RawText(ModCorSheet::kDateRow, ModCorSheet::kDateCol);
  if (!ModCorSheet::IsDateAccepted(date, onDate)) {
    ModCommon::MsgBox(ModCorSheet::kDateMessage, Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
    fpSpread1->SetCurrentCell(ModCorSheet::kDateRow, ModCorSheet::kDateCol);
    if (!date.trimmed().isEmpty()) {
      grid.SetText(ModCorSheet::kDateRow, ModCorSheet::kDateCol, QString());
      if (auto* button = findChild<QPushButton*>(QStringLiteral("CmdSave"))) button->setFocus();
    }
    return false;
  }
  // The edits count as kept only once they are written.
  if (!ModCorSheet::Save(grid)) {
    if (const auto cell = ModCorSheet::UnstorableCell(grid)) fpSpread1->SetCurrentCell(cell->row, cell->col);
    return false;
  }
  changed_ = false;
  return true;
}

void frmWrapInfo::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // The cursor went to C6 while the grid was still small, which scrolled it to C6's far side: once
  // the window has its size, the sheet shows from A1 (the captions in A and B beside their cells),
  // scrolled only as far as the cursor's cell needs.
  QTimer::singleShot(0, this, [this] {
    fpSpread1->horizontalScrollBar()->setValue(0);
    fpSpread1->verticalScrollBar()->setValue(0);
    fpSpread1->SetCurrentCell(fpSpread1->CurrentRow(), fpSpread1->CurrentColumn());
  });
}

void frmWrapInfo::closeEvent(QCloseEvent* event) {
  if (changed_) {
    const int answer = ModCommon::MsgBox(QStringLiteral("是否保存委托信息？"), Msg::YesNo + Msg::Question,
                                         QStringLiteral("提示信息"));
    // A save that was refused or failed keeps the window and the edits.
    if (answer == Msg::Yes && !Save()) {
      event->ignore();
      return;
    }
  }
  RefreshHomePage();
  QWidget::closeEvent(event);
}

void frmWrapInfo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F3) {
    Save();
  } else if (event->key() == Qt::Key_F11) {
    Print();
  } else {
    QWidget::keyPressEvent(event);
  }
}

bool frmWrapInfo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fpSpread1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = fpSpread1->indexAt(mouse->position().toPoint());
    const bool onDate = index.row() + 1 == ModCorSheet::kDateRow && index.column() + 1 == ModCorSheet::kDateCol;
    if (mouse->button() == Qt::LeftButton && onDate &&
        !fpSpread1->Model().Style(ModCorSheet::kDateRow, ModCorSheet::kDateCol).locked) {
      fpSpread1->SetCurrentCell(ModCorSheet::kDateRow, ModCorSheet::kDateCol);
      PickDate();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmWrapInfo::PickDate() {
  auto* calendar = new QCalendarWidget(this);
  calendar->setObjectName(QStringLiteral("calSetUpDate"));
  calendar->setWindowFlags(Qt::Popup);
  calendar->setAttribute(Qt::WA_DeleteOnClose);
  calendar->setGridVisible(true);
  calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
  calendar->setSelectedDate(
      ModCorSheet::PickerStartDate(fpSpread1->Model().RawText(ModCorSheet::kDateRow, ModCorSheet::kDateCol)));
  // One click picks a day; Enter picks the one chosen with the keys; Esc leaves the cell alone.
  connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](QDate date) {
    DatePicked(date);
    calendar->close();
  });
  connect(calendar, &QCalendarWidget::activated, this, [this, calendar](QDate date) {
    DatePicked(date);
    calendar->close();
  });
  new QShortcut(QKeySequence(Qt::Key_Escape), calendar, calendar, &QWidget::close);
  const QModelIndex index = fpSpread1->model()->index(ModCorSheet::kDateRow - 1, ModCorSheet::kDateCol - 1);
  calendar->adjustSize();
  calendar->move(fpSpread1->viewport()->mapToGlobal(fpSpread1->visualRect(index).bottomLeft()));
  calendar->show();
  calendar->setFocus();
}

void frmWrapInfo::DatePicked(const QDate& date) {
  GridModel& grid = fpSpread1->Model();
  const QString text = ModCorSheet::DateCellText(date);
  if (grid.RawText(ModCorSheet::kDateRow, ModCorSheet::kDateCol) == text) return;
  grid.SetText(ModCorSheet::kDateRow, ModCorSheet::kDateCol, text);
  changed_ = true;
}

void frmWrapInfo::OnKeyDown(GridKeyEvent* key) {
  // Nothing reaches the sheet through the clipboard: the unit's facts are typed.
  QApplication::clipboard()->clear();
  pasteMark_ = key->key == Qt::Key_V && key->modifiers == Qt::ControlModifier;
  if (key->modifiers == Qt::NoModifier && (key->key == Qt::Key_F3 || key->key == Qt::Key_F11)) {
    key->swallow = true;
    if (key->key == Qt::Key_F3) {
      // A cell being edited keeps what was typed in it.
      if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()); editor && fpSpread1->isAncestorOf(editor)) {
        fpSpread1->Model().SetText(fpSpread1->CurrentRow(), fpSpread1->CurrentColumn(), editor->text());
      }
      Save();
    } else {
      Print();
    }
  }
}

void frmWrapInfo::OnKeyPress(GridKeyEvent* key) {
  const int row = fpSpread1->CurrentRow();
  const int col = fpSpread1->CurrentColumn();
  QString text = fpSpread1->Model().RawText(row, col);
  if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()); editor && fpSpread1->isAncestorOf(editor)) {
    text = editor->text();
  }
  for (const QChar c : key->text) {
    if (!ModCorSheet::AcceptsChar(row, col, text, c, pasteMark_)) {
      key->swallow = true;
      return;
    }
  }
}

void frmWrapInfo::Print() {
  // The sheet is wider than a portrait page; across the page the whole form fits on one sheet,
  // which the print puts in the middle of the paper under its centred title.
  ModPrintReport::ShowPrintPreview(*fpSpread1, kPrintTitle, QString(), false, 0.5, 0.7, 0.7, 0.5, kLandscape, this);
}

void frmWrapInfo::Export() {
  GridModel& grid = fpSpread1->Model();
  fpSpread1->SelectBlock({1, 1, grid.RowCount(), grid.ColumnCount()});
  fpSpread1->CopySelection();
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  ModExcel::OpenWorkbookCopy(ModCorSheet::WorkbookPath(),
                             ModExcel::SuggestedFileName((wrap ? wrap->Named : QString()) + windowTitle()));
}

void frmWrapInfo::RefreshHomePage() const {
  if (QWidget* home = ModWindows::FindLoaded(QStringLiteral("frmAccountWrapInfo"))) {
    QMetaObject::invokeMethod(home, "ShowCorInfo");
  }
}
