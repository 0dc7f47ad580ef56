#include "masterdata/ui/ItemListBase.h"

#include <tuple>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ui/WindowHelpers.h"
#include "app/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/Recordset.h"
#include "masterdata/ui/ItemEditBase.h"
#include "masterdata/ui/ItemWidgets.h"

ItemListBase::ItemListBase(const Names& names, QWidget* parent) : QWidget(parent), names_(names) {
  setObjectName(QString::fromLatin1(names.form));
  setWindowTitle(names.caption);
  setWindowIcon(ModCommon::GetIcon());
  setMinimumSize(ModCommon::TwipsToPixels(5400), ModCommon::TwipsToPixels(6800));
  std::tie(Label1, Line1) = ModCommon::MakePageHeading(this, QStringLiteral("Label1"), names.title);

  Picture2 = new QFrame(this);
  Picture2->setObjectName(QStringLiteral("Picture2"));
  ModItemWindows::Paint(Picture2);
  fraSearch = new QGroupBox(QStringLiteral("查询条件"), Picture2);
  fraSearch->setObjectName(QStringLiteral("fraSearch"));
  const auto box = [this](const char* name, ItemLineEdit::Accept accept, int length) {
    auto* edit = new ItemLineEdit(accept, accept == ItemLineEdit::Accept::AlphaNum, fraSearch);
    edit->setObjectName(QString::fromLatin1(name));
    if (length > 0) edit->setMaxLength(length);
    return edit;
  };
  idBox = box(names.idBox, ItemLineEdit::Accept::AlphaNum, names.idLength);
  nameBox = box(names.nameBox, ItemLineEdit::Accept::Any, names.nameLength);
  const auto button = ModItemWindows::MakeButton;
  queryButton = button(fraSearch, names.queryButton, QStringLiteral("查询(&F)"));
  clearButton = button(fraSearch, names.clearButton, QStringLiteral("取消查询(&C)"));
  filterLayout_ = new QGridLayout(fraSearch);
  filterLayout_->addWidget(new QLabel(names.idLabel, fraSearch), 0, 0);
  filterLayout_->addWidget(idBox, 0, 1);
  filterLayout_->addWidget(queryButton, 0, 2);
  filterLayout_->addWidget(new QLabel(names.nameLabel, fraSearch), 1, 0);
  filterLayout_->addWidget(nameBox, 1, 1);
  filterLayout_->addWidget(clearButton, 1, 2);
  // Boxes of a readable width with their buttons beside them, however wide the window is.
  for (ItemLineEdit* edit : {idBox, nameBox}) edit->setMaximumWidth(360);
  filterLayout_->setColumnStretch(1, 1);
  filterLayout_->setColumnStretch(3, 2);
  filterLayout_->setHorizontalSpacing(12);

  fraResult = new QGroupBox(QStringLiteral("结果列表"), Picture2);
  fraResult->setObjectName(QStringLiteral("fraResult"));
  model = new ItemListModel(names.headings, this);
  grid = ModItemWindows::MakeGrid(fraResult, names.grid, model, names.shares);
  auto* resultLayout = new QVBoxLayout(fraResult);
  resultLayout->addWidget(grid);

  picCommand = new QFrame(Picture2);
  picCommand->setObjectName(QStringLiteral("picCommand"));
  addButton = button(picCommand, names.addButton, QStringLiteral("新增(F2)"));
  cmdUpdate = button(picCommand, "cmdUpdate", QStringLiteral("修改(&E)"));
  cmdDelete = button(picCommand, "cmdDelete", QStringLiteral("删除(F4)"));
  auto* strip = new QHBoxLayout(picCommand);
  strip->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* b : {addButton, cmdUpdate, cmdDelete}) strip->addWidget(b);
  strip->addStretch(1);

  auto* panel = new QVBoxLayout(Picture2);
  panel->addWidget(fraSearch);
  panel->addWidget(fraResult, 1);
  panel->addWidget(picCommand);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Line1);
  layout->addWidget(Picture2, 1);

  connect(queryButton, &QPushButton::clicked, this, &ItemListBase::Query);
  connect(clearButton, &QPushButton::clicked, this, &ItemListBase::ClearQuery);
  connect(addButton, &QPushButton::clicked, this, &ItemListBase::Add);
  connect(cmdUpdate, &QPushButton::clicked, this, [this] {
    Change();
    grid->setFocus();
  });
  connect(cmdDelete, &QPushButton::clicked, this, &ItemListBase::Delete);
  connect(grid, &QTableView::doubleClicked, this, [this] {
    TakeSelectedId();
    if (grid->currentIndex().isValid()) Change();
  });
  connect(grid, &QTableView::clicked, this, &ItemListBase::TakeSelectedId);
}

void ItemListBase::Finish() {
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(this);
  }
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ItemListBase::TakeSelectedId);
  ModWindows::Register(this);
  QueryFromBoxes();
}

void ItemListBase::Bind(const std::optional<Recordset>& rows) {
  if (!rows) {
    ModCommon::ShowInternalError();
    return;
  }
  model->SetRows(*rows);
  ModItemWindows::SelectFirstRow(grid);
  TakeSelectedId();
}

void ItemListBase::TakeSelectedId() { selectedId_ = ModItemWindows::CurrentId(grid); }

void ItemListBase::Query() { QueryFromBoxes(); }

void ItemListBase::ClearQuery() {
  idBox->clear();
  nameBox->clear();
  ClearExtraFilters();
  QueryFromBoxes();
}

void ItemListBase::Add() { OpenEditor(true); }

void ItemListBase::Change() {
  if (!HasChoice()) return;
  OpenEditor(false);
}

void ItemListBase::OpenEditor(bool isNew) {
  const std::unique_ptr<ItemEditBase> editor = MakeEditor(window());
  editor->SetMode(isNew ? QStringLiteral("NEW") : QStringLiteral("EDIT"));
  if (!isNew) editor->SetSendId(selectedId_);
  editor->Load();
  editor->setWindowTitle(isNew ? names_.newCaption : names_.editCaption);
  PrepareEditor(*editor, isNew);
  connect(editor.get(), &ItemEditBase::saved, this, &ItemListBase::Query);
  editor->exec();
}

void ItemListBase::Delete() {
  if (!HasChoice()) return;
  if (DeleteChecked(selectedId_) == ModMasterData::DeleteResult::Deleted) Query();
}

bool ItemListBase::Enter(QWidget* from) {
  if (from == grid) {
    Change();
    grid->setFocus();
    return true;
  }
  focusNextChild();
  return true;
}

bool ItemListBase::ArrowsToGrid(QWidget* from) const { return from != grid; }

bool ItemListBase::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* from = static_cast<QWidget*>(watched);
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
  if (!firstActivation_) return;
  firstActivation_ = false;
  if (idBox->isEnabled() && idBox->isVisible()) idBox->setFocus();
}
