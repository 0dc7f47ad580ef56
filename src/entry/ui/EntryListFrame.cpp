/*
 * Gives a list window its page, buttons and key handling, and leaves the queries and editing to
 * the subclass. The constructor takes over the controls BuildListPage made and ties them to the
 * virtual methods; the subclass then adds its filters and calls Finish last. Bind fills the model
 * and sets the current key, which clicks, row moves and SelectKey later update through
 * TakeCurrentKey. Keys come in through the filter on the children or the frame's own
 * keyPressEvent, and both ask Key.
 */
#include "entry/ui/EntryListFrame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "widgets/ui/ChildCloseKeys.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/Recordset.h"
#include "masterdata/ui/ItemWidgets.h"

EntryListFrame::EntryListFrame(const Names& names, QWidget* parent) : QWidget(parent) {
  ModChildKeys::CloseOnF12(this);
  const ModItemWindows::ListPage page = ModItemWindows::BuildListPage(
      this, {names.form, names.caption, names.caption, "cmdSelect", "cmdSelectAll", "cmdAddNew", names.grid,
             names.headings, names.shares});
  fraSearch = page.fraSearch;
  filters_ = page.filters;
  cmdSelect = page.query;
  cmdSelectAll = page.clear;
  grid = page.grid;
  model = page.model;
  cmdAddNew = page.add;
  cmdUpdate = page.update;
  cmdDelete = page.remove;

  connect(cmdSelect, &QPushButton::clicked, this, [this] { Query(); });
  connect(cmdSelectAll, &QPushButton::clicked, this, [this] { ClearQuery(); });
  connect(cmdAddNew, &QPushButton::clicked, this, [this] { AddNew(); });
  connect(cmdUpdate, &QPushButton::clicked, this, [this] { Modify(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(grid, &QTableView::clicked, this, &EntryListFrame::TakeCurrentKey);
  connect(grid, &QTableView::doubleClicked, this, [this] {
    TakeCurrentKey();
    if (grid->currentIndex().isValid()) OpenCurrent();
  });
  // The selection model belongs to the model the grid has now; giving the grid another model would
  // replace it and lose this connection.
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &EntryListFrame::TakeCurrentKey);
}

void EntryListFrame::AddFilter(const QString& label, QWidget* control, bool arrowsToGrid) {
  // The count so far is the next free row: the first filter lands in row 0, the second in row 1.
  const int row = static_cast<int>(filterControls_.size());
  auto* caption = new QLabel(label, fraSearch);
  caption->setBuddy(control);
  filters_->addWidget(caption, row, 0);
  filters_->addWidget(control, row, 1);
  control->setMaximumWidth(360);
  filterControls_.push_back(control);
  if (arrowsToGrid) arrowControls_.push_back(control);
}

void EntryListFrame::Finish() {
  // Tab walks the window top to bottom: the filters, their buttons, the list, the strip.
  std::vector<QWidget*> order = filterControls_;
  for (QWidget* control : {static_cast<QWidget*>(cmdSelect), static_cast<QWidget*>(cmdSelectAll),
                           static_cast<QWidget*>(grid), static_cast<QWidget*>(cmdAddNew),
                           static_cast<QWidget*>(cmdUpdate), static_cast<QWidget*>(cmdDelete)}) {
    order.push_back(control);
  }
  // Each control is linked to the one before it; two filters make a chain of eight controls and
  // seven links.
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  // Reaches only the children that exist now, so a control made after Finish would get none of the
  // window's keys.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(this);
  }
  ModWindows::Register(this);
}

void EntryListFrame::Bind(const std::optional<Recordset>& rows) {
  if (!rows) {
    ModCommon::ShowInternalError();
    return;
  }
  model->SetRows(*rows);
  ModItemWindows::SelectFirstRow(grid);
  // Set directly and not through TakeCurrentKey, which would keep the old key when the new list is
  // empty.
  currentKey_ = ModItemWindows::CurrentId(grid);
}

bool EntryListFrame::SelectKey(const QString& key) {
  if (!ModItemWindows::SelectRowOf(grid, key)) return false;
  TakeCurrentKey();
  return true;
}

void EntryListFrame::TakeCurrentKey() {
  if (grid->currentIndex().isValid()) currentKey_ = ModItemWindows::CurrentId(grid);
}

bool EntryListFrame::Key(QWidget* from, const QKeyEvent* key) {
  if (!ModCommon::IsPlainKey(key)) return false;
  switch (key->key()) {
    case Qt::Key_F2:
      AddNew();
      return true;
    case Qt::Key_F4:
      Delete();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      if (auto* button = qobject_cast<QPushButton*>(from)) {
        button->click();
        return true;
      }
      if (from == grid) {
        if (grid->currentIndex().isValid()) OpenCurrent();
        return true;
      }
      const auto filter = std::find(filterControls_.begin(), filterControls_.end(), from);
      if (filter == filterControls_.end()) return false;
      // With filters A and B, Enter in A goes to B, and Enter in B goes to the query button.
      QWidget* next = std::next(filter) == filterControls_.end() ? cmdSelect : *std::next(filter);
      next->setFocus(Qt::TabFocusReason);
      return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Filters added without arrowsToGrid keep the arrows for themselves.
      if (std::find(arrowControls_.begin(), arrowControls_.end(), from) == arrowControls_.end()) return false;
      grid->setFocus(Qt::OtherFocusReason);
      return true;
    default:
      return false;
  }
}

bool EntryListFrame::eventFilter(QObject* watched, QEvent* event) {
  // Returning true stops the key before the control sees it; otherwise the control handles it as
  // usual.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      Key(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void EntryListFrame::keyPressEvent(QKeyEvent* event) {
  if (Key(this, event)) return;
  QWidget::keyPressEvent(event);
}

void EntryListFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Later shows leave the focus where it is.
  if (!firstActivation_) return;
  firstActivation_ = false;
  if (filterControls_.empty()) return;
  QWidget* first = filterControls_.front();
  if (first->isEnabled() && first->isVisible()) first->setFocus(Qt::OtherFocusReason);
}
