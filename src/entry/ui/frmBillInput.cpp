// The smart voucher entry window: its controls, the tree, the keyword search, the date and note
// sheets with the calendar, the grid's keys and the window's keys. The save, the close question
// and the input tools are in frmBillInputSave.cpp.

#include "entry/ui/frmBillInput.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <tuple>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "widgets/ui/frmLoading.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/DateText.h"
#include "data/Messages.h"
#include "entry/BusinessTypes.h"
#include "entry/SmartVoucherSheet.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

namespace BillInputCol = SmartVoucherSheet::Col;
using Grid::CellRange;

const QString kTipTitle = QStringLiteral("提示信息");
constexpr int kKeywordLength = 50;
constexpr int kShownRows = 6;  // the description sits below at most this many rows
// How long the no-result message stays up, in milliseconds.
constexpr int kNoResultMs = 3000;

namespace DateCol {
constexpr int kLabel = 1;
constexpr int kDate = 2;
constexpr int kButton = 3;
// Hidden column in which LoadBusinessHeader puts the open business's bill type as text.
constexpr int kBillType = 4;
}  // namespace DateCol

// The column of the note sheet that takes the text; column 1 is its fixed label.
constexpr int kNoteCell = 2;
constexpr double kNoteWidth = 34;  // characters

// A text box that only shows: no border, whatever it stands on showing through.
QPlainTextEdit* ShowBox(const char* name, QWidget* parent, bool bold) {
  auto* box = Paper::Named(new QPlainTextEdit(parent), name);
  box->setReadOnly(true);
  box->setFrameShape(QFrame::NoFrame);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = box->palette();
  // The transparent base and both auto-fill switches belong together: if one is left out, the box
  // can paint its own ground over the frame's paper.
  palette.setColor(QPalette::Base, Qt::transparent);
  box->setPalette(palette);
  box->setAutoFillBackground(false);
  box->viewport()->setAutoFillBackground(false);
  if (bold) {
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
  }
  return box;
}

// Joins 13 lines. Build sizes Text1 for exactly that many and turns its scroll bar off, so adding
// a line here means raising the number there too.
QString Instructions() {
  const QString ideographicBlanks(7, QChar(0x3000));
  return QStringList{
      QStringLiteral("操作说明："),
      QStringLiteral("1.选择业务摘要："),
      QStringLiteral("一般操作：点击业务列表框选择所需要的业务摘要"),
      QStringLiteral("高级操作：在\"摘要关键字\"框中输入关键字搜索，选择所需业务摘要"),
      QStringLiteral("2.业务说明：对所选择的摘要进行说明"),
      QStringLiteral("3.业务输入画面：i ．选择记帐日期，根据业务说明中的提示进行操作"),
      ideographicBlanks + QStringLiteral("  ii．点击功能按纽可选择累加器、插行、删行"),
      QStringLiteral("累加器：数据录入可鼠标点击和键盘按键"),
      QStringLiteral("插行：生成新行并复制当前行数据到新行"),
      QStringLiteral("删行：删除列表中当前数据"),
      QStringLiteral("4.业务输入画面下方：对当前输入业务的通俗化描述"),
      QStringLiteral("5.保存（F3）：保存所输内容生成凭证"),
      QStringLiteral("6.关闭（F12）：关闭智能输入页面"),
  }
      .join(QLatin1Char('\n'));
}

// A one-row sheet without headers, as high and as wide as its cells.
void MakeOneRowSheet(SpreadGrid* sheet, double characters) {
  sheet->SetRowHeadersVisible(false);
  sheet->setSelectionMode(QAbstractItemView::NoSelection);
  // Column characters turned into pixels, plus the frame on both sides and 2 spare pixels. With
  // the scroll bars off, a sheet any narrower would cut its last column.
  sheet->setFixedWidth(sheet->ColumnPixels(characters) + 2 * sheet->frameWidth() + 2);
  sheet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sheet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sheet->setFixedHeight(sheet->RowPixels(sheet->Model().DefaultRowHeight()) + 2 * sheet->frameWidth() + 1);
}

}  // namespace

frmBillInput::frmBillInput(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmBillInput"));
  setWindowTitle(QStringLiteral("智能凭证输入"));
  setWindowIcon(ModCommon::GetIcon());
  Paper::Paint(this, Qt::white);
  // The order matters: Connect and the calls after it use the controls Build makes. ShowRows runs
  // with no rows yet and gives the grid its starting size, and Reset hides the entry area until a
  // business is chosen.
  Build();
  Connect();
  ShowRows();
  Reset();
  SetDateText(DateText::Iso(ModAccountWrap::GetCurrentRangeEndDate()));
  BuildTree();
  ModColor::SetFormColor(this);
  // Installed on the application, so events of every other window pass through eventFilter as
  // well, and it has to turn those down itself.
  qApp->installEventFilter(this);
  ModWindows::Register(this);
}

// Taken off first, so that no application event is sent to a window that is half destroyed.
frmBillInput::~frmBillInput() { qApp->removeEventFilter(this); }

// --- building -----------------------------------------------------------------------------------

void frmBillInput::Build() {
  std::tie(lblTitle, linTitle) =
      ModCommon::MakePageHeading(this, QStringLiteral("lblTitle"), QStringLiteral("智能输入"));
  linTitle->setObjectName(QStringLiteral("linTitle"));

  // The instructions stand on white, so they bring their own paper.
  Text1 = ShowBox("Text1", this, false);
  QPalette paper = Text1->palette();
  paper.setColor(QPalette::Base, Paper::Color());
  Text1->setPalette(paper);
  Text1->viewport()->setAutoFillBackground(true);
  Text1->setPlainText(Instructions());
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Thirteen text lines, the document margin above and below, the frame's two edges and 6 spare
  // pixels.
  Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() * 13 +
                        int(2 * Text1->document()->documentMargin()) + 2 * Text1->frameWidth() + 6);

  cmdSave = ModCommon::MakeRowButton("cmdSave", QStringLiteral("保存(F3)"), this, ModCommon::TwipsToPixels(1215));
  cmdClose = ModCommon::MakeRowButton("cmdClose", QStringLiteral("关闭(F12)"), this, ModCommon::TwipsToPixels(1215));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdClose);

  auto* right = new QVBoxLayout;
  right->setSpacing(8);
  // The stretch gives spare height to the entry area; the instructions below keep their fixed
  // height.
  right->addWidget(BuildEntryArea(), 1);
  right->addWidget(Text1);

  auto* panes = new QHBoxLayout;
  panes->setSpacing(ModCommon::TwipsToPixels(200));
  panes->addWidget(BuildSearch());
  panes->addLayout(right, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(ModCommon::TwipsToPixels(300), 8, ModCommon::TwipsToPixels(300), 12);
  layout->setSpacing(6);
  layout->addWidget(lblTitle, 0, Qt::AlignLeft);
  layout->addWidget(linTitle);
  layout->addSpacing(6);
  layout->addLayout(panes, 1);
  layout->addLayout(buttons);

  // Tab follows the work: find a business, set the date and note, fill the rows, then save or
  // close.
  QWidget* order[] = {txtOpName, cmdSearch, TreeViewAllInfo, fpSpreadDate, spreadNote, Worksheet, cmdSave, cmdClose};
  for (size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);
}

QWidget* frmBillInput::BuildSearch() {
  frmSearch = Paper::Named(new QGroupBox(QStringLiteral("业务列表"), this), "frmSearch");
  Paper::Paint(frmSearch);
  frmSearch->setFixedWidth(ModCommon::TwipsToPixels(3900));
  lblOpName = Paper::Named(new QLabel(QStringLiteral("摘要关键字："), frmSearch), "lblOpName");
  txtOpName = Paper::Named(new QLineEdit(frmSearch), "txtOpName");
  ModCommon::LimitTyping(txtOpName, kKeywordLength);
  cmdSearch = ModCommon::MakeRowButton("cmdSearch", QStringLiteral("我要找(&Q)"), frmSearch, ModCommon::TwipsToPixels(1215));
  // Lifts any minimum width, so that the button can share the narrow frame with the keyword box.
  cmdSearch->setMinimumWidth(0);
  TreeViewAllInfo = Paper::Named(new QTreeWidget(frmSearch), "TreeViewAllInfo");
  TreeViewAllInfo->setHeaderHidden(true);
  TreeViewAllInfo->setRootIsDecorated(true);

  // The names found float over the tree, just below the keyword.
  lstOpName = Paper::Named(new QListWidget(frmSearch), "lstOpName");
  // It is in no layout, so FillKeywordList has to place it each time before showing it.
  lstOpName->hide();

  auto* keyword = new QHBoxLayout;
  keyword->setSpacing(4);
  keyword->addWidget(txtOpName, 1);
  keyword->addWidget(cmdSearch);
  auto* inside = new QVBoxLayout(frmSearch);
  inside->setContentsMargins(8, 12, 8, 8);
  inside->setSpacing(6);
  inside->addWidget(lblOpName);
  inside->addLayout(keyword);
  inside->addWidget(TreeViewAllInfo, 1);
  return frmSearch;
}

QWidget* frmBillInput::BuildEntryArea() {
  frmDispInfo = Paper::Named(new QGroupBox(this), "frmDispInfo");
  Paper::Paint(frmDispInfo);
  QFont caption = frmDispInfo->font();
  caption.setBold(true);
  frmDispInfo->setFont(caption);

  txtNote = ShowBox("txtNote", frmDispInfo, true);
  txtNote->setFixedHeight(txtNote->fontMetrics().lineSpacing() * 3 + 10);
  BuildDateSheet();
  BuildNoteSheet();
  Label2 = Paper::Named(new QLabel(QStringLiteral("请选择："), frmDispInfo), "Label2");
  BuildWorksheet();
  txtShowMessage = ShowBox("txtShowMessage", frmDispInfo, true);
  txtShowMessage->setFixedHeight(txtShowMessage->fontMetrics().lineSpacing() * 4 + 10);
  MonthView = Paper::Named(new QCalendarWidget(frmDispInfo), "MonthView");
  MonthView->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  MonthView->setLocale(QLocale(QLocale::Chinese, QLocale::China));
  // Kept out of the layouts below, so that it floats over the sheets; ShowCalendar sizes and
  // places it.
  MonthView->hide();

  // The children keep the frame's ordinary weight; only its caption is bold.
  for (QWidget* child : frmDispInfo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // The children have to exist by now, since one made after this loop would inherit the bold
    // font. The two show boxes are left out and stay bold.
    if (child != txtNote && child != txtShowMessage) {
      QFont font = child->font();
      font.setBold(false);
      child->setFont(font);
    }
  }

  auto* sheets = new QHBoxLayout;
  sheets->setSpacing(12);
  sheets->addWidget(fpSpreadDate);
  sheets->addWidget(spreadNote);
  sheets->addStretch(1);
  auto* inside = new QVBoxLayout(frmDispInfo);
  inside->setContentsMargins(12, 14, 12, 10);
  inside->setSpacing(8);
  inside->addWidget(txtNote);
  inside->addLayout(sheets);
  inside->addWidget(Label2);
  inside->addWidget(Worksheet);
  inside->addWidget(txtShowMessage);
  // Takes up the spare height, so that the parts stay together at the top when the grid is short.
  inside->addStretch(1);
  return frmDispInfo;
}

void frmBillInput::BuildDateSheet() {
  fpSpreadDate = Paper::Named(new SpreadGrid(frmDispInfo), "fpSpreadDate");
  GridModel& sheet = fpSpreadDate->Model();
  sheet.SetColumnCount(4);
  sheet.SetColumnHeaderRows(0);
  sheet.SetRowCount(1);
  sheet.SetColumnWidth(DateCol::kLabel, 10);
  sheet.SetColumnWidth(DateCol::kDate, 12);
  sheet.SetColumnWidth(DateCol::kButton, 3);
  sheet.SetColumnHidden(DateCol::kBillType, true);
  sheet.SetCellType(CellRange::Cell(1, DateCol::kLabel), Grid::CellType::StaticText);
  sheet.SetBackColor(CellRange::Cell(1, DateCol::kLabel), Grid::MakeRgb(247, 241, 227));
  sheet.SetText(1, DateCol::kLabel, QStringLiteral("记账日期："));
  sheet.SetCellType(CellRange::Cell(1, DateCol::kButton), Grid::CellType::Button);
  sheet.SetText(1, DateCol::kButton, QStringLiteral("..."));
  // The widths of the three visible columns, 25 characters in all; the hidden column adds nothing.
  // Changing a column width above means changing this sum.
  MakeOneRowSheet(fpSpreadDate, 10 + 12 + 3);
}

void frmBillInput::BuildNoteSheet() {
  spreadNote = Paper::Named(new SpreadGrid(frmDispInfo), "spreadNote");
  GridModel& sheet = spreadNote->Model();
  sheet.SetColumnCount(2);
  sheet.SetColumnHeaderRows(0);
  sheet.SetRowCount(1);
  sheet.SetColumnWidth(1, 5);
  sheet.SetColumnWidth(kNoteCell, kNoteWidth);
  sheet.SetCellType(CellRange::Cell(1, 1), Grid::CellType::StaticText);
  sheet.SetBackColor(CellRange::Cell(1, 1), Grid::MakeRgb(247, 241, 227));
  sheet.SetText(1, 1, QStringLiteral("备注"));
  MakeOneRowSheet(spreadNote, 5 + kNoteWidth);
}

void frmBillInput::BuildWorksheet() {
  Worksheet = new SpreadGrid(frmDispInfo);
  Worksheet->setObjectName(QStringLiteral("worksheet"));
  SmartVoucherSheet::Prepare(Worksheet->Model());
  Worksheet->SetRowHeadersVisible(false);
  Worksheet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void frmBillInput::BuildTree() {
  const QIcon typeIcon = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon businessIcon = style()->standardIcon(QStyle::SP_FileIcon);
  TreeViewAllInfo->setUpdatesEnabled(false);
  TreeViewAllInfo->clear();
  std::vector<QTreeWidgetItem*> items;
  const BusinessTypes::Tree tree = BusinessTypes::BuildTree();
  items.reserve(tree.size());
  for (const BusinessTypes::Node& node : tree) {
    // The parent is an index into the items made so far, so a parent has to come before its
    // children in the tree. A negative index makes a top node.
    QTreeWidgetItem* item = node.parent < 0 ? new QTreeWidgetItem(TreeViewAllInfo)
                                            : new QTreeWidgetItem(items[size_t(node.parent)]);
    item->setText(0, node.text);
    // ChooseNode reads both values back: the key from UserRole, and whether the node is a business
    // from UserRole + 1.
    item->setData(0, Qt::UserRole, node.key);
    item->setData(0, Qt::UserRole + 1, node.IsBusiness());
    item->setIcon(0, node.IsBusiness() ? businessIcon : typeIcon);
    items.push_back(item);
  }
  TreeViewAllInfo->setUpdatesEnabled(true);
}

void frmBillInput::Connect() {
  connect(TreeViewAllInfo, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
    // A click on a node's expand mark opens or closes it; only a click on the node picks it.
    if (node && TreeViewAllInfo->visualItemRect(node).contains(lastTreePress_)) ChooseNode(node);
  });
  connect(txtOpName, &QLineEdit::textChanged, this, &frmBillInput::FillKeywordList);
  // A double click moves on to the search button, so that Enter then starts the search; Enter in
  // the list goes back to the keyword box instead.
  connect(lstOpName, &QListWidget::itemDoubleClicked, this, [this] { TakeKeyword(cmdSearch); });
  connect(cmdSearch, &QPushButton::clicked, this, &frmBillInput::Search);
  connect(cmdSave, &QPushButton::clicked, this, &frmBillInput::Save);
  connect(cmdClose, &QPushButton::clicked, this, [this] { ModWindows::Unload(this); });
  connect(MonthView, &QCalendarWidget::clicked, this, [this](QDate day) {
    SetDateText(DateText::Iso(day));
    HideCalendar(true);
  });
  // Enter on a day arrives through this signal and not through clicked.
  connect(MonthView, &QCalendarWidget::activated, this, [this](QDate day) {
    SetDateText(DateText::Iso(day));
    HideCalendar(true);
  });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Focus moving to a part of the calendar, such as its year box, must not close it. When the
    // focus leaves the program, `now` is null: the calendar then stays open, while the keyword
    // list is hidden.
    if (MonthView->isVisible() && now && now != MonthView && !MonthView->isAncestorOf(now)) HideCalendar(true);
    if (lstOpName->isVisible() && now != lstOpName) HideKeywordList();
  });
  ConnectSheets();
}

void frmBillInput::ConnectSheets() {
  // The date is the one cell to type in here, so the sheet goes to it whenever it gains the focus.
  connect(fpSpreadDate, &SpreadGrid::focusGained, this, [this] { fpSpreadDate->SetCurrentCell(1, DateCol::kDate); });
  connect(fpSpreadDate, &SpreadGrid::leaveCell, this, [this](int, int col, int, int newCol, bool*) {
    // Handles moves from the date cell to another cell of this sheet; leaving the sheet itself is
    // checked in CheckDateOnLeave. A readable date is rewritten in the common form, an unreadable
    // one is reported and left as typed.
    if (col != DateCol::kDate || newCol == DateCol::kDate) return;
    const std::optional<QDate> date = DateText::ParseDate(DateText().trimmed());
    if (date) {
      SetDateText(DateText::Iso(*date));
    } else {
      ModCommon::MsgBox(QStringLiteral("输入的记账日期错误，请确认."), Msg::OKOnly, kTipTitle);
    }
  });
  connect(fpSpreadDate, &SpreadGrid::buttonClicked, this, [this](int, int col) {
    if (col == DateCol::kButton) ShowCalendar();
  });
  connect(fpSpreadDate, &SpreadGrid::focusLost, this, &frmBillInput::CheckDateOnLeave);

  connect(spreadNote, &SpreadGrid::focusGained, this, [this] { spreadNote->SetCurrentCell(1, kNoteCell); });
  // Takes the text from the signal, so that the caption follows the typing; the cellChanged
  // handler below reads the model once the cell has changed.
  connect(spreadNote, &SpreadGrid::editChange, this, [this](int, int col, const QString& text) {
    if (col != kNoteCell) return;
    entry_.note = text;
    SetCaption();
  });
  connect(spreadNote, &SpreadGrid::cellChanged, this, [this](int, int col) {
    if (col != kNoteCell) return;
    entry_.note = spreadNote->Model().Text(1, kNoteCell);
    SetCaption();
  });

  connect(Worksheet, &SpreadGrid::focusGained, this, [this] {
    if (Worksheet->Model().RowCount() == 0) return;
    // Starts in the first row's account cell when there is no current row or the cursor still
    // stands on the first description. Any other position is kept, so coming back to the grid does
    // not lose the user's place.
    if (Worksheet->CurrentRow() < 1 ||
        (Worksheet->CurrentRow() == 1 && Worksheet->CurrentColumn() == BillInputCol::kFrontDes)) {
      Worksheet->SetCurrentCell(1, BillInputCol::kAccount);
    }
  });
  connect(Worksheet, &SpreadGrid::keyDown, this, [this](GridKeyEvent* key) {
    if (!ModCommon::IsEnterKey(key->key)) return;
    // Marks the key as used, because OnGridEnter chooses the next cell.
    key->swallow = true;
    // The walk runs once the key is done with, so that an open editor is committed first.
    QTimer::singleShot(0, this, &frmBillInput::OnGridEnter);
  });
  connect(Worksheet, &SpreadGrid::cellChanged, this, [this](int row, int col) {
    // Copies the changed cell back into entry_.rows, the rows that the Enter walk and the lock
    // test work from.
    SmartVoucherSheet::ReadCell(Worksheet->Model(), row, col, entry_.rows);
    ShowDescription();
  });
  // Passes on the text being typed, so that the description keeps up with an edit that is still
  // open.
  connect(Worksheet, &SpreadGrid::editChange, this,
          [this](int row, int col, const QString& text) { ShowDescription(row, col, text); });
  connect(Worksheet, &SpreadGrid::buttonClicked, this, [this](int row, int col) {
    if (col == BillInputCol::kTools && !SmartVoucher::IsLocked(entry_.rows, row, col)) ShowInputTools(row);
  });
}

// --- the state of the window -----------------------------------------------------------------------

void frmBillInput::Reset() {
  // The name, number, bill type and rows in entry_ are not touched here; the steps that load a
  // business set them.
  txtNote->clear();
  frmDispInfo->setTitle(QString());
  ShowEntry(false);
  spreadNote->Model().SetText(1, kNoteCell, QString());
  entry_.note.clear();
  txtShowMessage->clear();
}

void frmBillInput::ShowEntry(bool shown) {
  // CheckDateOnLeave reads this flag and leaves the date alone while no business is open.
  entry_.shown = shown;
  for (QWidget* control : {static_cast<QWidget*>(fpSpreadDate), static_cast<QWidget*>(spreadNote),
                           static_cast<QWidget*>(Label2), static_cast<QWidget*>(Worksheet),
                           static_cast<QWidget*>(txtShowMessage)}) {
    control->setVisible(shown);
  }
  // An open business is work the program asks about before it closes the window.
  setProperty("IsChanged", shown);
}

void frmBillInput::SetCaption() { frmDispInfo->setTitle(SmartVoucher::Explanation(entry_.name, entry_.note)); }

// --- the tree -----------------------------------------------------------------------------------

void frmBillInput::ChooseNode(QTreeWidgetItem* node) {
  if (!node) return;
  // Starts from an empty, hidden entry area, so a type node, or a business in a closed year, ends
  // up showing only its name and note text.
  Reset();
  SetDateText(DateText::Iso(ModAccountWrap::GetCurrentRangeEndDate()));
  entry_.name = node->text(0);
  SetCaption();
  const QString key = node->data(0, Qt::UserRole).toString();
  const bool business = node->data(0, Qt::UserRole + 1).toBool();
  QString note;
  if (!business) {
    const std::optional<QString> typeNote = BusinessTypes::TypeNote(BusinessTypes::NumberOfKey(key));
    // A failed read is reported, and the node is still shown, with an empty note.
    if (!typeNote) ModCommon::ShowInternalError();
    note = typeNote.value_or(QString());
  }
  txtNote->setPlainText(SmartVoucher::NoteText(note));
  if (!business) return;
  // A current period above 12 means that all twelve months are closed: period 12 still goes on to
  // the entry area, 13 stops here.
  if (ModAccountWrap::AccountWrap().GetCurrentRange(false) > 12) {
    ModCommon::ShowMsg(QStringLiteral("本年度已经全部结账完毕，不能再输入凭证！"));
    return;
  }
  ShowEntry(true);
  const QString number = BusinessTypes::NumberOfKey(key);
  LoadBusinessHeader(number);
  entry_.number = number;
  DispDetail(number);
}

void frmBillInput::LoadBusinessHeader(const QString& number) {
  const StoreLookup<SmartVoucher::Header> header = SmartVoucher::LoadHeader(number);
  // A read that failed is reported, while a header that simply is not stored passes without a
  // message. Without a header, note text and bill type stay as they are.
  if (header.failed) ModCommon::ShowInternalError();
  if (!header.found) return;
  txtNote->setPlainText(SmartVoucher::NoteText(header.found->remark));
  entry_.billType = header.found->billType;
  fpSpreadDate->Model().SetText(1, DateCol::kBillType, QString::number(entry_.billType));
}

void frmBillInput::DispDetail(const QString& number) {
  std::optional<std::vector<SmartVoucher::Row>> rows = SmartVoucher::LoadRows(number);
  if (!rows) {
    ModCommon::ShowInternalError();
    return;
  }
  entry_.rows = std::move(*rows);
  entry_.entries = 0;
  ShowRows();
  // The cursor goes to the cell InitialCell names; if it names none, to the first row's account
  // cell; and with no rows it is not moved.
  if (const std::optional<SmartVoucher::Cell> start = SmartVoucher::InitialCell(entry_.rows)) {
    Worksheet->SetCurrentCell(start->row, start->col);
  } else if (!entry_.rows.empty()) {
    Worksheet->SetCurrentCell(1, BillInputCol::kAccount);
  }
  ShowDescription();
}

void frmBillInput::ShowRows() {
  // The current cell is noted before Write renews the grid and set again at the end, held to the
  // last row: a cursor on row 5 of a list that now has 3 rows goes to row 3.
  const int row = Worksheet->CurrentRow();
  const int col = Worksheet->CurrentColumn();
  SmartVoucherSheet::Write(entry_.rows, entry_.entries, Worksheet->Model());
  // As high as its rows, up to six; beyond that it scrolls, and the scroll bar gets its own room.
  const int rows = int(entry_.rows.size());
  // No rows still get the height of one, 4 rows get 4, and 9 rows get 6 with scrolling.
  const int shown = std::clamp(rows, 1, kShownRows);
  const int frame = 2 * Worksheet->frameWidth();
  Worksheet->setFixedHeight(Worksheet->RowPixels(Worksheet->Model().DefaultRowHeight()) * shown + frame + 1);
  // 35.25 characters of columns, the frame and 2 spare pixels. The scroll bar's width is added
  // only past six rows, so that it does not take room from the cells.
  Worksheet->setFixedWidth(Worksheet->ColumnPixels(22.5 + 10.5 + 2.25) + frame + 2 +
                           (rows > kShownRows ? Worksheet->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0));
  if (row >= 1 && col >= 1) {
    Worksheet->SetCurrentCell(std::min(row, Worksheet->Model().RowCount()), col);
  }
}

void frmBillInput::ShowDescription(int editRow, int editCol, const QString& editText) {
  // Called without arguments after a change is complete, and with a cell and its text while that
  // cell is being edited.
  txtShowMessage->setPlainText(SmartVoucherSheet::Description(Worksheet->Model(), editRow, editCol, editText));
}

// --- the keyword search -------------------------------------------------------------------------

void frmBillInput::FillKeywordList(const QString& keyword) {
  // Emptied first, so that names from the last keyword do not remain when the lookup fails or
  // finds nothing.
  lstOpName->clear();
  // An empty text is contained in every name, so it closes the list instead of searching.
  if (keyword.isEmpty()) {
    HideKeywordList();
    return;
  }
  const std::optional<QStringList> names = SmartVoucher::NamesContaining(keyword);
  if (!names) ModCommon::ShowInternalError();
  if (!names || names->isEmpty()) {
    HideKeywordList();
    return;
  }
  lstOpName->addItems(*names);
  // The list is a child of frmSearch, so the box's lower left corner is worked out in that frame's
  // coordinates.
  const QPoint below = txtOpName->mapTo(frmSearch, QPoint(0, txtOpName->height()));
  // Three names make a list three rows high; twenty make one of eight rows that scrolls.
  const int rows = std::min(int(names->size()), 8);
  lstOpName->setGeometry(below.x(), below.y(), txtOpName->width() + cmdSearch->width() + 4,
                         lstOpName->sizeHintForRow(0) * rows + 2 * lstOpName->frameWidth() + 2);
  lstOpName->show();
  // Puts the list above the tree, its sibling, which lies in the same place.
  lstOpName->raise();
}

void frmBillInput::HideKeywordList() { lstOpName->hide(); }

void frmBillInput::TakeKeyword(QWidget* next) {
  if (const QListWidgetItem* item = lstOpName->currentItem()) {
    // Without the blocker, setText would fire textChanged, and FillKeywordList would search again
    // and reopen the list.
    const QSignalBlocker quiet(txtOpName);
    txtOpName->setText(item->text());
  }
  HideKeywordList();
  next->setFocus(Qt::OtherFocusReason);
}

void frmBillInput::Search() {
  const QString keyword = txtOpName->text();
  if (keyword.isEmpty()) return;
  Reset();
  const std::optional<QString> number = SmartVoucher::NumberNamed(keyword);
  if (!number) ModCommon::ShowInternalError();
  // No value means that the lookup failed, an empty one that no business was found. Both end with
  // the no-result message, the failure after its error message.
  if (!number || number->isEmpty()) {
    ShowNoResult();
    return;
  }
  LoadBusinessHeader(*number);
  entry_.number = *number;
  DispDetail(*number);
  // A business without rows is not opened: the entry area stays hidden, as Reset left it, and no
  // caption is set.
  if (entry_.rows.empty()) return;
  entry_.name = keyword;
  SetCaption();
  ShowEntry(true);
}

void frmBillInput::ShowNoResult() {
  frmLoading::ShowMessage(QStringLiteral("查询无结果。"));
  // Tied to the application and not to this window, so the message is still taken down when the
  // window closes within the three seconds.
  QTimer::singleShot(kNoResultMs, qApp, [] { ModCommon::UnloadForms(QStringLiteral("frmLoading")); });
}

// --- the date sheet and the calendar ----------------------------------------------------------------

QString frmBillInput::DateText() const { return fpSpreadDate->Model().Text(1, DateCol::kDate); }

void frmBillInput::SetDateText(const QString& text) { fpSpreadDate->Model().SetText(1, DateCol::kDate, text); }

void frmBillInput::FocusDateCell() {
  fpSpreadDate->setFocus(Qt::OtherFocusReason);
  fpSpreadDate->SetCurrentCell(1, DateCol::kDate);
}

void frmBillInput::ShowCalendar() {
  // If the cell holds no readable date, the calendar keeps the day it had selected.
  if (const std::optional<QDate> date = DateText::ParseDate(DateText().trimmed())) MonthView->setSelectedDate(*date);
  const QPoint below = fpSpreadDate->mapTo(frmDispInfo, QPoint(0, fpSpreadDate->height()));
  MonthView->resize(MonthView->sizeHint());
  MonthView->move(below);
  MonthView->show();
  MonthView->raise();
  // The focus moves only after the calendar is visible. The date sheet then loses it, and
  // CheckDateOnLeave finds the calendar open and does not warn.
  MonthView->setFocus(Qt::OtherFocusReason);
}

void frmBillInput::HideCalendar(bool toDateCell) {
  // Hiding the calendar can move the focus and so bring the focusChanged handler back here. The
  // calendar is no longer visible by then, and the second call ends at once.
  if (!MonthView->isVisible()) return;
  MonthView->hide();
  if (toDateCell) FocusDateCell();
}

void frmBillInput::CheckDateOnLeave() {
  // No check while the calendar is open, during a save or close, or while the warning below is
  // already up.
  if (!entry_.shown || MonthView->isVisible() || checkingDate_ || saving_ || closing_) return;
  // Leaving for another window, or for the two buttons that test the date themselves, is no leave
  // to refuse.
  QWidget* now = QApplication::focusWidget();
  if (!now || !isAncestorOf(now) || now == cmdSave || now == cmdClose) return;
  const std::optional<QDate> date = DateText::ParseDate(DateText().trimmed());
  QString warning;
  // The date has to fall in the account year and its current month. In period 3 of 2024,
  // 2024-03-31 passes and 2024-04-01 brings the second warning.
  if (!date) {
    warning = QStringLiteral("输入的记账日期不正确");
  } else if (date->year() != ModAccountWrap::AccountWrap().GetYear().toInt() ||
             date->month() != ModAccountWrap::AccountWrap().GetCurrentRange(false)) {
    warning = QStringLiteral("输入的记账日期不在当前期间");
  }
  if (warning.isEmpty()) return;
  // Set before the message opens, because the message and the return to the date cell both move
  // the focus and could start this check again.
  checkingDate_ = true;
  ModCommon::ShowMsg(warning, Msg::OKOnly | Msg::Exclamation);
  FocusDateCell();
  checkingDate_ = false;
}

// --- the grid -----------------------------------------------------------------------------------

void frmBillInput::OnGridEnter() {
  const int row = Worksheet->CurrentRow();
  // The call was deferred, so the current row is read now, and there may be none.
  if (row < 1) return;
  const SmartVoucher::Stop stop = SmartVoucher::EnterFrom(entry_.rows, row, Worksheet->CurrentColumn());
  // The walk ends on the save button, where the next Enter presses it through HandleKey.
  if (stop.save) {
    cmdSave->setFocus(Qt::OtherFocusReason);
  } else {
    Worksheet->SetCurrentCell(stop.cell.row, stop.cell.col);
  }
}

void frmBillInput::FocusCell(const SmartVoucher::Cell& cell) {
  Worksheet->setFocus(Qt::OtherFocusReason);
  Worksheet->SetCurrentCell(cell.row, cell.col);
}

// --- keys ---------------------------------------------------------------------------------------

bool frmBillInput::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == TreeViewAllInfo->viewport() && type == QEvent::MouseButtonPress) {
    // The itemClicked signal carries no position, so the press is kept for its handler to compare
    // with the node's rectangle. Returning false lets the tree handle the press as usual.
    lastTreePress_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    return false;
  }
  if (type == QEvent::FocusIn) {
    // Selects the first name when the list is entered without one, so that Enter has something to
    // take.
    if (watched == lstOpName && !lstOpName->currentItem() && lstOpName->count() > 0) lstOpName->setCurrentRow(0);
    if (watched == cmdSearch) HideKeywordList();
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  // The application filter also sees objects that are not widgets, such as native window objects,
  // and the cast below would be wrong for them.
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  // A key travels up the parents when its first receiver leaves it; only that receiver counts,
  // and only inside this window.
  if (widget != QApplication::focusWidget() || !isAncestorOf(widget)) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Qt sends ShortcutOverride before the key press. Claiming F3 and F12 here makes them arrive as
  // key presses in this window instead of setting off a shortcut elsewhere.
  if (type == QEvent::ShortcutOverride) return ModDialogKeys::ClaimPlainKeys(key, {Qt::Key_F3, Qt::Key_F12});
  return HandleKey(widget, key);
}

bool frmBillInput::HandleKey(QWidget* receiver, QKeyEvent* key) {
  const int code = key->key();
  if (ModCommon::IsPlainKey(key) && code == Qt::Key_F3) {
    Save();
    return true;
  }
  if (ModCommon::IsPlainKey(key) && code == Qt::Key_F12) {
    // Put off until the key has been dealt with, since Unload can destroy the window that is still
    // handling it.
    QTimer::singleShot(0, this, [this] { ModWindows::Unload(this); });
    return true;
  }
  // The focus may be on an inner widget, such as an open cell editor, so being within a control
  // counts as well as being the control.
  const auto inside = [receiver](const QWidget* control) {
    return receiver == control || control->isAncestorOf(receiver);
  };
  if (receiver == txtOpName) {
    // Down moves into the found names only while they are showing; otherwise the box keeps the
    // key.
    if (code == Qt::Key_Down && lstOpName->isVisible()) {
      lstOpName->setFocus(Qt::OtherFocusReason);
      lstOpName->setCurrentRow(0);
      return true;
    }
    if (code == Qt::Key_Escape) {
      HideKeywordList();
      txtOpName->clear();
      return true;
    }
  }
  if (code == Qt::Key_Escape && inside(MonthView)) {
    // Escape closes the calendar without choosing a day and does not send the focus to the date
    // cell.
    HideCalendar(false);
    return true;
  }
  // From here on only Enter is left. It leads along the work: from the found names to the keyword,
  // from the tree to the date, then to the note and the grid.
  if (!ModCommon::IsEnterKey(code)) return false;
  // Both need Enter themselves: the grid for its keyDown handler, which starts the walk, and the
  // calendar to report the chosen day.
  if (inside(Worksheet) || inside(MonthView)) return false;
  if (receiver == lstOpName) {
    TakeKeyword(txtOpName);
    return true;
  }
  if (receiver == TreeViewAllInfo) {
    ChooseNode(TreeViewAllInfo->currentItem());
    // The sheet is visible only if a business was opened; after a type node or in a closed year
    // the focus stays on the tree.
    if (fpSpreadDate->isVisible()) FocusDateCell();
    return true;
  }
  if (inside(fpSpreadDate)) {
    // This makes the date sheet lose the focus, so CheckDateOnLeave runs and can bring the user
    // back to a wrong date.
    spreadNote->setFocus(Qt::OtherFocusReason);
    return true;
  }
  if (inside(spreadNote)) {
    Worksheet->setFocus(Qt::OtherFocusReason);
    return true;
  }
  if (auto* button = qobject_cast<QPushButton*>(receiver); button && button->isEnabled()) {
    button->click();
    return true;
  }
  // Any other control, the keyword box among them, passes the focus on as Tab would.
  focusNextChild();
  return true;
}
