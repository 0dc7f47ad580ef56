/*
 * Drives a list window from filter boxes to grid to editor. Query, ClearQuery and the refresh
 * after a save or delete all end in the subclass's QueryFromBoxes, which is expected to hand its
 * rows to Bind. The id of the current row is kept in selectedId_, and Change and Delete work on
 * that id. The subclass must call Finish last in its constructor, since that installs the key
 * filter and runs the first query.
 */
#include "masterdata/ui/ItemListBase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "widgets/ui/ChildCloseKeys.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/Recordset.h"
#include "masterdata/ui/ItemEditBase.h"
#include "masterdata/ui/ItemWidgets.h"

ItemListBase::ItemListBase(const Names& names, QWidget* parent) : QWidget(parent), names_(names) {
  ModChildKeys::CloseOnF12(this);
  const auto addBoxes = [this, &names](QGroupBox* frame, QGridLayout* filters) {
    const auto box = [frame](const char* name, ItemLineEdit::Accept accept, int length) {
      auto* edit = new ItemLineEdit(accept, accept == ItemLineEdit::Accept::AlphaNum, frame);
      edit->setObjectName(QString::fromLatin1(name));
      // A length of 0 means the box gets no typing limit.
      if (length > 0) ModCommon::LimitTyping(edit, length);
      // A box of a readable width, however wide the window is.
      edit->setMaximumWidth(360);
      return edit;
    };
    idBox = box(names.idBox, ItemLineEdit::Accept::AlphaNum, names.idLength);
    nameBox = box(names.nameBox, ItemLineEdit::Accept::Any, names.nameLength);
    filters->addWidget(new QLabel(names.idLabel, frame), 0, 0);
    filters->addWidget(idBox, 0, 1);
    filters->addWidget(new QLabel(names.nameLabel, frame), 1, 0);
    filters->addWidget(nameBox, 1, 1);
  };
  // The braces are positional, so their order must match the page builder's. The builder gets
  // addBoxes as a callback, which creates idBox and nameBox inside the filter frame.
  const ModItemWindows::ListPage page = ModItemWindows::BuildListPage(
      this,
      {names.form, names.caption, names.title, names.queryButton, names.clearButton, names.addButton, names.grid,
       names.headings, names.shares},
      addBoxes);
  fraSearch = page.fraSearch;
  filterLayout_ = page.filters;
  queryButton = page.query;
  clearButton = page.clear;
  grid = page.grid;
  model = page.model;
  addButton = page.add;
  cmdUpdate = page.update;
  cmdDelete = page.remove;

  connect(queryButton, &QPushButton::clicked, this, &ItemListBase::Query);
  connect(clearButton, &QPushButton::clicked, this, &ItemListBase::ClearQuery);
  connect(addButton, &QPushButton::clicked, this, &ItemListBase::Add);
  connect(cmdUpdate, &QPushButton::clicked, this, [this] {
    Change();
    grid->setFocus();
  });
  connect(cmdDelete, &QPushButton::clicked, this, &ItemListBase::Delete);
  connect(grid, &QTableView::doubleClicked, this, [this] {
    // The id is read again first, so that the editor opens on the row just double-clicked.
    TakeSelectedId();
    if (grid->currentIndex().isValid()) Change();
  });
  connect(grid, &QTableView::clicked, this, &ItemListBase::TakeSelectedId);
}

void ItemListBase::Finish() {
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(this);
  }
  // Follows row changes made by keyboard as well as by mouse. The connection belongs to the
  // selection model in place now; giving the grid another model later would lose it.
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ItemListBase::TakeSelectedId);
  ModWindows::Register(this);
  // A virtual call, which is why Finish can't be part of the base constructor: there the
  // subclass's override would not be reached yet.
  QueryFromBoxes();
}

void ItemListBase::Bind(const std::optional<Recordset>& rows) {
  if (!rows) {
    // Returning here keeps the old rows and the old selectedId_ together, so the two still match.
    ModCommon::ShowInternalError();
    return;
  }
  model->SetRows(*rows);
  ModItemWindows::SelectFirstRow(grid);
  // Read explicitly, without relying on a row-change signal. With no rows the id becomes empty,
  // and the default HasChoice then stops Change and Delete.
  TakeSelectedId();
}

void ItemListBase::TakeSelectedId() { selectedId_ = ModItemWindows::CurrentId(grid); }

void ItemListBase::Query() { QueryFromBoxes(); }

void ItemListBase::ClearQuery() {
  idBox->clear();
  nameBox->clear();
  // All filters are emptied before the single query below, so the list isn't fetched for
  // half-cleared filters.
  ClearExtraFilters();
  QueryFromBoxes();
}

void ItemListBase::Add() { OpenEditor(true); }

void ItemListBase::Change() {
  if (!HasChoice()) return;
  OpenEditor(false);
}

// Mode and id must be set before Load, which reads them. The unique_ptr destroys the editor when
// the function ends, although it also has a parent window.
void ItemListBase::OpenEditor(bool isNew) {
  const std::unique_ptr<ItemEditBase> editor = MakeEditor(window());
  editor->SetMode(isNew ? QStringLiteral("NEW") : QStringLiteral("EDIT"));
  if (!isNew) editor->SetSendId(selectedId_);
  editor->Load();
  editor->setWindowTitle(isNew ? names_.newCaption : names_.editCaption);
  PrepareEditor(*editor, isNew);
  // The list is rebuilt under the current filters, so a new record that doesn't match them won't
  // appear.
  connect(editor.get(), &ItemEditBase::saved, this, &ItemListBase::Query);
  editor->exec();
}

void ItemListBase::Delete() {
  if (!HasChoice()) return;
  // A refused, cancelled or failed delete leaves the list and the current row untouched.
  if (DeleteChecked(selectedId_) == ModMasterData::DeleteResult::Deleted) Query();
}

// The result becomes that of the event filter: true swallows the key, false would let the control
// have it. Buttons don't get here, as the filter clicks them itself.
bool ItemListBase::Enter(QWidget* from) {
  if (from == grid) {
    Change();
    grid->setFocus();
    return true;
  }
  focusNextChild();
  return true;
}

// The grid keeps its own arrows, which move between rows.
bool ItemListBase::ArrowsToGrid(QWidget* from) const { return from != grid; }

bool ItemListBase::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* from = static_cast<QWidget*>(watched);
    // Enter on the numeric pad carries KeypadModifier, so a test for no modifier alone would miss
    // it. With Shift, Ctrl or Alt the keys pass on to the control.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    if (plain && key->key() == Qt::Key_F2) {
      Add();
      return true;
    }
    if (plain && key->key() == Qt::Key_F4) {
      Delete();
      return true;
    }
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      if (auto* button = qobject_cast<QPushButton*>(from)) {
        button->click();
        return true;
      }
      return Enter(from);
    }
    if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && ArrowsToGrid(from)) {
      grid->setFocus();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Serves F2 and F4 when no filtered control has taken them. The filter returns true for the ones
// it handles, so a key doesn't act twice.
void ItemListBase::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F2) {
    Add();
    return;
  }
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F4) {
    Delete();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ItemListBase::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show puts the focus in the id box; showing the window again leaves the focus
  // alone.
  if (!firstActivation_) return;
  firstActivation_ = false;
  if (idBox->isEnabled() && idBox->isVisible()) idBox->setFocus();
}
