/*
 * Runs a modal picker: the filter boxes narrow a grid, and submitting hands the id of the current
 * row to the subclass's Take. Each text change goes to RefillFromBoxes, while the first list and
 * the one after adding a record come from RefillAll. Both are expected to pass their rows to Bind,
 * which selects the first row. The subclass builds its extra filters and then calls Finish; the
 * dialog closes through accept or reject, and the subclass keeps the record found.
 */
#include "masterdata/ui/ItemPickerBase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "widgets/ui/MainWindowPort.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/Recordset.h"
#include "masterdata/ui/ItemEditBase.h"
#include "masterdata/ui/ItemWidgets.h"

ItemPickerBase::ItemPickerBase(const Names& names, QWidget* parent) : QDialog(parent), names_(names) {
  setObjectName(QString::fromLatin1(names.form));
  setWindowTitle(names.caption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowIcon(ModCommon::GetIcon());
  ModItemWindows::Paint(this);
  ModColor::SetFormColor(this);

  fraSearch = new QGroupBox(QStringLiteral("查询条件"), this);
  fraSearch->setObjectName(QStringLiteral("fraSearch"));
  idBox = new ItemLineEdit(ItemLineEdit::Accept::AlphaNum, false, fraSearch);
  idBox->setObjectName(QString::fromLatin1(names.idBox));
  ModCommon::LimitTyping(idBox, names.idLength);
  nameBox = new ItemLineEdit(ItemLineEdit::Accept::Any, false, fraSearch);
  nameBox->setObjectName(QString::fromLatin1(names.nameBox));
  ModCommon::LimitTyping(nameBox, names.nameLength);
  filterLayout_ = new QGridLayout(fraSearch);
  filterLayout_->addWidget(new QLabel(names.idLabel, fraSearch), 0, 0);
  filterLayout_->addWidget(idBox, 0, 1);
  filterLayout_->addWidget(new QLabel(names.nameLabel, fraSearch), 1, 0);
  filterLayout_->addWidget(nameBox, 1, 1);
  filterLayout_->setColumnStretch(1, 1);

  auto* fraResult = new QGroupBox(QStringLiteral("结果列表"), this);
  fraResult->setObjectName(QStringLiteral("fraResult"));
  model = new ItemListModel(names.headings, this);
  grid = ModItemWindows::MakeGrid(fraResult, names.grid, model, names.shares);
  grid->setMinimumSize(520, 280);
  auto* resultLayout = new QVBoxLayout(fraResult);
  resultLayout->addWidget(grid);

  btnAdd = ModItemWindows::MakeButton(this, "btnAdd", QStringLiteral("新增(F2)"));
  cmdSend = ModItemWindows::MakeButton(this, "cmdSend", QStringLiteral("确定(&N)"));
  cmdCancel = ModItemWindows::MakeButton(this, "cmdCancel", QStringLiteral("取消(ESC)"));
  // Enter that reaches the dialog and not a filtered control presses this button.
  cmdSend->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraSearch);
  layout->addWidget(fraResult, 1);
  layout->addLayout(ModItemWindows::ButtonRow({btnAdd}, {cmdSend, cmdCancel}));

  connect(btnAdd, &QPushButton::clicked, this, &ItemPickerBase::AddNew);
  connect(cmdSend, &QPushButton::clicked, this, &ItemPickerBase::Submit);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid, &QTableView::doubleClicked, this, &ItemPickerBase::Submit);
  // textChanged also fires when code changes the text, so clearing a filled box lists again at
  // once.
  connect(idBox, &QLineEdit::textChanged, this, [this] { RefillFromBoxes(); });
  connect(nameBox, &QLineEdit::textChanged, this, [this] { RefillFromBoxes(); });
}

QWidget* ItemPickerBase::Owner(QWidget* parent) { return parent ? parent : ModMainWindow::Window(); }

void ItemPickerBase::Finish() {
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(this);
  }
  ModWindows::Register(this);
  // RefillAll is pure virtual here, so it can only be called once the subclass's constructor is
  // running, not from the base constructor.
  RefillAll();
}

void ItemPickerBase::Bind(const std::optional<Recordset>& rows) {
  if (!rows) {
    ModCommon::ShowInternalError();
    // After a failed query the earlier rows stay and can still be chosen.
    return;
  }
  model->SetRows(*rows);
  // With the first row current, the user can type a filter and press Enter to take the first match
  // without entering the grid.
  ModItemWindows::SelectFirstRow(grid);
}

void ItemPickerBase::Submit() {
  // An empty grid has no current row: the picker still closes as accepted, but Take isn't called
  // and no record is set.
  if (grid->currentIndex().isValid()) Take(ModItemWindows::CurrentId(grid));
  accept();
}

// The picker stays open behind the editor, and nothing is chosen by adding. Mode has to be set
// before Load, which reads it.
void ItemPickerBase::AddNew() {
  const std::unique_ptr<ItemEditBase> editor = MakeEditor(this);
  editor->SetMode(QStringLiteral("NEW"));
  editor->SetFromPicker(true);
  editor->Load();
  editor->setWindowTitle(names_.newCaption);
  // Lists without filters, so the new record shows even when it doesn't match what the boxes hold.
  connect(editor.get(), &ItemEditBase::saved, this, [this] { RefillAll(); });
  editor->exec();
}

// Watches the controls present at Finish. The editor made by AddNew is a later child, so its own
// Enter and Esc handling isn't touched. Modifiers aren't tested here, so Shift+Enter submits as
// well.
bool ItemPickerBase::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_F2: AddNew(); return true;
      case Qt::Key_Escape: reject(); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Enter acts on the two other buttons as a click would; from anywhere else, the boxes and
        // the grid included, it submits.
        if (watched == cmdCancel) {
          reject();
        } else if (watched == btnAdd) {
          AddNew();
        } else {
          Submit();
        }
        return true;
      case Qt::Key_Down:
      case Qt::Key_Up:
        // Only the two boxes give their arrows away; in the grid they go on moving between rows.
        if (watched == idBox || watched == nameBox) {
          grid->setFocus();
          return true;
        }
        break;
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// F2 pressed while the dialog itself has the key. Enter and Esc go on to QDialog, which presses
// the default button or rejects.
void ItemPickerBase::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2) {
    AddNew();
    return;
  }
  QDialog::keyPressEvent(event);
}
