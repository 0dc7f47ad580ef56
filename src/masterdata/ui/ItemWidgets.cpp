/*
 * Builds the shared widgets of the list windows: a line edit that filters its text, a text-only
 * table model, a grid whose columns follow its width, and a page that puts them together.
 * BuildListPage creates the widgets and hands back pointers; the calling window connects the
 * signals and fills the grid through ItemListModel::SetRows. The model copies the field texts, so
 * the grid needs no Recordset afterwards. CurrentId and SelectRowOf take column 0 as the row's id.
 * Qt parents own the widgets, so no code here deletes them.
 */
#include "masterdata/ui/ItemWidgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include "widgets/ui/WindowHelpers.h"
#include "data/Recordset.h"

ItemLineEdit::ItemLineEdit(Accept accept, bool guarded, QWidget* parent) : QLineEdit(parent), guarded_(guarded) {
  if (accept == Accept::AlphaNum) {
    // The validator matches the pattern against the whole text, so "A1" passes and "A-1" is
    // refused; the `*` keeps an empty box acceptable.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), this));
  } else if (accept == Accept::NoApostrophe) {
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), this));
  }
  // The default context menu would offer Paste, which does not pass through keyPressEvent.
  if (guarded_) setContextMenuPolicy(Qt::NoContextMenu);
}

// Swallows the paste keys before QLineEdit sees them; accepting the event keeps it from going on
// to the parent widget. Shift+Insert is tested by itself because the platform's Paste binding need
// not include it.
void ItemLineEdit::keyPressEvent(QKeyEvent* event) {
  if (guarded_ && (event->matches(QKeySequence::Paste) ||
                   (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier))) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void ItemLineEdit::mousePressEvent(QMouseEvent* event) {
  // The clipboard is shared by the whole desktop, so the copied text is gone for other boxes and
  // programs too; an unguarded box leaves it alone.
  if (guarded_ && event->button() == Qt::RightButton) QApplication::clipboard()->clear();
  QLineEdit::mousePressEvent(event);
}

ItemListModel::ItemListModel(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)) {}

// The rows change between beginResetModel and endResetModel, so attached views drop their current
// row and selection. SelectFirstRow or SelectRowOf therefore has to come after this call.
void ItemListModel::SetRows(const Recordset& rows) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(static_cast<size_t>(rows.RecordCount()));
  // The smaller count wins: five fields under three headings give three texts per row, while two
  // fields under three headings leave the third column empty.
  const int fields = std::min(rows.FieldCount(), static_cast<int>(headings_.size()));
  for (int r = 0; r < rows.RecordCount(); ++r) {
    QStringList texts;
    texts.reserve(fields);
    for (int f = 0; f < fields; ++f) texts << rows.Value(r, f).ToString();
    rows_.push_back(std::move(texts));
  }
  endResetModel();
}

// Only the row and a negative column are checked here; for a column past the row's texts
// QStringList::value returns an empty string.
QString ItemListModel::Text(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0) return QString();
  return rows_[static_cast<size_t>(row)].value(column);
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
  // Only the invisible root, an invalid index, has rows. A cell reports none, as Qt expects of a
  // flat table.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return Text(index.row(), index.column());
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
  return headings_.value(section);
}

namespace ModItemWindows {
namespace {

// Gives each column its share of the grid's width whenever the grid is resized.
class ColumnShares : public QObject {
 public:
  ColumnShares(QTableView* grid, std::vector<double> shares) : QObject(grid), grid_(grid), shares_(std::move(shares)) {
    // The viewport is watched, not the grid, because its width leaves out the frame and the
    // vertical scroll bar; when that bar appears the viewport shrinks and the shares are applied
    // again.
    grid->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) Apply();
    // Returning false lets the viewport go on to handle the event itself.
    return false;
  }

 private:
  void Apply() {
    // Widths are cut to whole pixels: a share of 0.3 in 333 pixels gives 99. What is lost goes to
    // the last column, which MakeGrid stretches.
    const int width = grid_->viewport()->width();
    for (size_t c = 0; c < shares_.size(); ++c)
      grid_->setColumnWidth(static_cast<int>(c), static_cast<int>(width * shares_[c]));
  }
  QTableView* grid_;
  std::vector<double> shares_;
};

}  // namespace

QButtonGroup* AddPartyTypeRow(QWidget* frame, QGridLayout* filters, QRadioButton* (&options)[4], int columnSpan) {
  auto* types = new QButtonGroup(frame);
  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  const QString captions[4] = {QStringLiteral("全部"), QStringLiteral("客户"), QStringLiteral("供应商"),
                               QStringLiteral("其他")};
  for (int i = 0; i < 4; ++i) {
    options[i] = new QRadioButton(captions[i], frame);
    options[i]->setObjectName(QStringLiteral("optCTM_Type%1").arg(i));
    // The button's id equals its array index, so the group's signals and CheckedPartyType give the
    // same number, such as 2 for 供应商.
    types->addButton(options[i], i);
    row->addWidget(options[i]);
  }
  row->addStretch(1);
  // Checked before the group is returned, so a handler the caller connects to it does not run for
  // this first choice.
  options[0]->setChecked(true);
  filters->addWidget(new QLabel(QStringLiteral("往来类型："), frame), 2, 0);
  filters->addLayout(row, 2, 1, 1, columnSpan);
  return types;
}

int CheckedPartyType(QRadioButton* const (&options)[4]) {
  // Starts at 1 because 0 is the answer both for the first option and for no option checked.
  for (int i = 1; i < 4; ++i) {
    if (options[i]->isChecked()) return i;
  }
  return 0;
}

QPushButton* MakeButton(QWidget* owner, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, owner);
  button->setObjectName(QString::fromLatin1(name));
  // Inside a QDialog a push button is auto-default unless told otherwise, and Enter in a text box
  // could then press it.
  button->setAutoDefault(false);
  return button;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> left, std::initializer_list<QPushButton*> right) {
  auto* row = new QHBoxLayout;
  for (QPushButton* button : left) row->addWidget(button);
  row->addStretch(1);
  for (QPushButton* button : right) row->addWidget(button);
  return row;
}

ListPage BuildListPage(QWidget* window, const ListPageNames& names,
                       const std::function<void(QGroupBox* frame, QGridLayout* filters)>& addFilters) {
  window->setObjectName(QString::fromLatin1(names.form));
  window->setWindowTitle(names.caption);
  window->setWindowIcon(ModCommon::GetIcon());
  window->setMinimumSize(ModCommon::TwipsToPixels(5400), ModCommon::TwipsToPixels(6800));
  const auto [heading, rule] = ModCommon::MakePageHeading(window, QStringLiteral("Label1"), names.title);

  ListPage page;
  auto* panel = new QFrame(window);
  panel->setObjectName(QStringLiteral("Picture2"));
  Paint(panel);
  page.fraSearch = new QGroupBox(QStringLiteral("查询条件"), panel);
  page.fraSearch->setObjectName(QStringLiteral("fraSearch"));
  page.filters = new QGridLayout(page.fraSearch);
  // An empty std::function must not be called, hence the test. Callers should keep to columns 0
  // and 1 in rows 0 and 1, since the two buttons take column 2 there.
  if (addFilters) addFilters(page.fraSearch, page.filters);
  page.query = MakeButton(page.fraSearch, names.queryButton, QStringLiteral("查询(&F)"));
  page.clear = MakeButton(page.fraSearch, names.clearButton, QStringLiteral("取消查询(&C)"));
  page.filters->addWidget(page.query, 0, 2);
  page.filters->addWidget(page.clear, 1, 2);
  // Filters of a readable width with their buttons beside them, however wide the window is.
  page.filters->setColumnStretch(1, 1);
  // Column 3 gets no widget here and only soaks up width: of 300 spare pixels about 100 go to the
  // boxes in column 1 and 200 to it.
  page.filters->setColumnStretch(3, 2);
  page.filters->setHorizontalSpacing(12);

  auto* fraResult = new QGroupBox(QStringLiteral("结果列表"), panel);
  fraResult->setObjectName(QStringLiteral("fraResult"));
  // A view does not own its model, so the window is made the model's parent.
  page.model = new ItemListModel(names.headings, window);
  page.grid = MakeGrid(fraResult, names.grid, page.model, names.shares);
  auto* resultLayout = new QVBoxLayout(fraResult);
  resultLayout->addWidget(page.grid);

  auto* picCommand = new QFrame(panel);
  picCommand->setObjectName(QStringLiteral("picCommand"));
  page.add = MakeButton(picCommand, names.addButton, QStringLiteral("新增(F2)"));
  page.update = MakeButton(picCommand, "cmdUpdate", QStringLiteral("修改(&E)"));
  page.remove = MakeButton(picCommand, "cmdDelete", QStringLiteral("删除(F4)"));
  auto* strip = new QHBoxLayout(picCommand);
  strip->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* button : {page.add, page.update, page.remove}) strip->addWidget(button);
  strip->addStretch(1);

  auto* inner = new QVBoxLayout(panel);
  inner->addWidget(page.fraSearch);
  // Only the result list has a stretch factor, so extra window height goes to it and not to the
  // filters or the button strip.
  inner->addWidget(fraResult, 1);
  inner->addWidget(picCommand);
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(heading);
  layout->addWidget(rule);
  layout->addWidget(panel, 1);
  return page;
}

void Paint(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, QColor(247, 241, 227));
  widget->setPalette(palette);
  // A child widget paints no background of its own by default, so the palette colour would not
  // show without this.
  widget->setAutoFillBackground(true);
}

QTableView* MakeGrid(QWidget* parent, const char* name, ItemListModel* model, std::vector<double> shares) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setModel(model);
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(9);
  grid->setFont(font);
  grid->horizontalHeader()->setFont(font);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab moves on to the next control instead of from cell to cell.
  grid->setTabKeyNavigation(false);
  grid->setWordWrap(false);
  grid->verticalHeader()->hide();
  // Measured after setFont so that the row height follows the grid's font: a font 12 pixels high
  // gives rows of 20.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid->horizontalHeader()->setStretchLastSection(true);
  // The grid is its QObject parent and deletes it, so the pointer need not be kept.
  new ColumnShares(grid, std::move(shares));
  return grid;
}

// Reads column 0 of the current row whichever cell was clicked, so a query shown in the grid must
// return the id as its first field.
QString CurrentId(const QTableView* grid) {
  const QModelIndex current = grid->currentIndex();
  if (!current.isValid()) return QString();
  return grid->model()->index(current.row(), 0).data().toString();
}

void SelectFirstRow(QTableView* grid) {
  if (grid->model()->rowCount() > 0) grid->setCurrentIndex(grid->model()->index(0, 0));
}

// Searches from the top and stops at the first match, so "ab1" finds "AB1". Without a match the
// current row stays as it was.
bool SelectRowOf(QTableView* grid, const QString& id) {
  const QAbstractItemModel* model = grid->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex first = model->index(row, 0);
    if (first.data().toString().compare(id, Qt::CaseInsensitive) == 0) {
      grid->setCurrentIndex(first);
      grid->scrollTo(first);
      return true;
    }
  }
  return false;
}

}  // namespace ModItemWindows
