/*
 * Asks for the ids of an account's accounting dimensions and writes them into a row of a sheet.
 * ShowForm runs it all: Prepare enables the frames the account carries, the user fills them, and
 * Ok checks them before accepting. A name comes either from Pick or from Validate, which runs when
 * the focus leaves an id box and again from Ok. Any change of an id clears its name, so an empty
 * name label means the id has not been looked up. The Dimension value indexes slots_, carried_ and
 * kSlots alike, so their order must agree.
 */
#include "masterdata/ui/frmAssistantInput.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <utility>

#include "accounts/ClsAccount.h"
#include "widgets/ui/LeaveChecks.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "data/Messages.h"
#include "masterdata/ui/frmClerkSelect.h"
#include "masterdata/ui/frmCustomerSelect.h"
#include "masterdata/ui/frmDepartmentSelect.h"
#include "masterdata/ui/frmProjectSelect.h"
#include "masterdata/ui/ItemWidgets.h"
#include "report/GridModel.h"

using ModAssistantItems::Dimension;

namespace {

// The id and name the dimension's picker hands back; nothing when the user picked nothing.
std::optional<std::pair<QString, QString>> PickFor(Dimension dimension, QWidget* parent) {
  // Each picker returns its own kind of record, of which only the id and name go on. A picker that
  // returns nothing breaks out to the common nullopt below.
  switch (dimension) {
    case ModAssistantItems::Party:
      if (const auto party = frmCustomerSelect::ShowForm(parent)) return std::pair(party->CustomerID(), party->CustomerName());
      break;
    case ModAssistantItems::Department:
      if (const auto department = frmDepartmentSelect::ShowForm(parent)) {
        return std::pair(department->DepartmentID(), department->DepartmentName());
      }
      break;
    case ModAssistantItems::Clerk:
      if (const auto clerk = frmClerkSelect::ShowForm(parent)) return std::pair(clerk->ClerkID(), clerk->ClerkName());
      break;
    case ModAssistantItems::Project:
      if (const auto project = frmProjectSelect::ShowForm(parent)) {
        return std::pair(project->ProjectID(), project->ProjectName());
      }
      break;
  }
  return std::nullopt;
}

// The widget names and caption of one dimension's frame. The caption is read as UTF-8 and the
// names as Latin-1, so the names must stay plain.
struct SlotNames {
  const char* frame;
  const char* caption;
  const char* id;
  const char* pick;
  const char* name;
};

// By dimension: party, department, clerk, project.
constexpr SlotNames kSlots[] = {
    {"FraCutomer", "往来单位人员核算", "txtCutomerID", "btnCustomerSelect", "lblCutomerName"},
    {"fraDepartment", "部门核算", "txtDepartmentID", "btnDepartmentSelect", "lblDepartmentName"},
    {"FraClerk", "职员核算", "txtClerkID", "btnClerkSelect", "lblClerkName"},
    {"fraProject", "项目核算", "txtProjectID", "btnProjectSelect", "lblProjectName"},
};

}  // namespace

frmAssistantInput::frmAssistantInput(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAssistantInput"));
  setWindowTitle(QStringLiteral("辅助核算"));
  setWindowIcon(ModCommon::GetIcon());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(247, 241, 227));
  setPalette(palette);
  setAutoFillBackground(true);

  auto* layout = new QVBoxLayout(this);
  for (int d = 0; d < ModAssistantItems::kDimensions; ++d) {
    const SlotNames& names = kSlots[d];
    Slot& slot = slots_[d];
    slot.frame = new QGroupBox(QString::fromUtf8(names.caption), this);
    slot.frame->setObjectName(QString::fromLatin1(names.frame));
    // Disabling the group box disables the id box and button inside it; Prepare enables the frames
    // that are needed.
    slot.frame->setEnabled(false);
    slot.id = new QLineEdit(slot.frame);
    slot.id->setObjectName(QString::fromLatin1(names.id));
    ModCommon::LimitTyping(slot.id, 20);
    // The dialog watches the box for loss of focus, which eventFilter turns into a lookup.
    slot.id->installEventFilter(this);
    slot.pick = ModItemWindows::MakeButton(slot.frame, names.pick, QStringLiteral("."));
    slot.pick->setFixedWidth(28);
    slot.name = new QLabel(slot.frame);
    slot.name->setObjectName(QString::fromLatin1(names.name));
    slot.name->setMinimumWidth(180);
    auto* row = new QHBoxLayout(slot.frame);
    row->addWidget(new QLabel(QStringLiteral("编号"), slot.frame));
    row->addWidget(slot.id);
    row->addWidget(slot.pick);
    row->addWidget(slot.name, 1);
    layout->addWidget(slot.frame);

    const auto dimension = static_cast<Dimension>(d);
    // textChanged also fires on setText, not just on typing, so code that sets both must set the
    // id first and the name after it.
    connect(slot.id, &QLineEdit::textChanged, slot.name, &QLabel::clear);
    // The dimension is captured by value because the loop's variables are gone by the time the
    // button is clicked.
    connect(slot.pick, &QPushButton::clicked, this, [this, dimension] { Pick(dimension); });
  }
  auto* cmdOK = ModItemWindows::MakeButton(this, "cmdOK", QStringLiteral("确定(&N)"));
  auto* cmdCancel = ModItemWindows::MakeButton(this, "cmdCancel", QStringLiteral("取消(ESC)"));
  layout->addLayout(ModItemWindows::ButtonRow({}, {cmdOK, cmdCancel}));
  connect(cmdOK, &QPushButton::clicked, this, &frmAssistantInput::Ok);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The Cancel button, Esc and the close box all end in rejected, so the result is reset here once
  // for all of them.
  connect(this, &QDialog::rejected, this, [this] {
    confirmed_ = false;
    summary_.clear();
  });
}

// Has to run before exec, since the constructor leaves all frames disabled. The flags are kept for
// Ok and CurrentItems.
void frmAssistantInput::Prepare(const ClsAccount& account) {
  carried_ = ModAssistantItems::CarriedBy(account);
  for (int d = 0; d < ModAssistantItems::kDimensions; ++d) slots_[d].frame->setEnabled(carried_[d]);
}

// Takes the texts of all dimensions as they stand, ids untrimmed; the carried flags go along to
// tell which dimensions the account uses.
ModAssistantItems::Items frmAssistantInput::CurrentItems() const {
  ModAssistantItems::Items items;
  items.carried = carried_;
  for (int d = 0; d < ModAssistantItems::kDimensions; ++d) {
    items.ids[d] = slots_[d].id->text();
    items.names[d] = slots_[d].name->text();
  }
  return items;
}

bool frmAssistantInput::eventFilter(QObject* watched, QEvent* event) {
  // The message box in Validate takes the focus itself, and validating_ keeps that from starting a
  // second check. The casts hold because the filter is installed only on the id boxes and a
  // FocusOut event is a QFocusEvent.
  if (event->type() == QEvent::FocusOut && !validating_ &&
      ModLeaveChecks::IsLeaving(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event))) {
    for (int d = 0; d < ModAssistantItems::kDimensions; ++d) {
      // A name already shown belongs to the present id, so it is not looked up again.
      if (watched == slots_[d].id && slots_[d].name->text().isEmpty()) Validate(static_cast<Dimension>(d));
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmAssistantInput::Pick(Dimension dimension) {
  const auto picked = PickFor(dimension, this);
  // Leaving the picker without a choice keeps the id and name that were there.
  if (!picked) return;
  const Slot& slot = slots_[dimension];
  slot.id->setText(picked->first);  // clears the name, as any change of the id does
  slot.name->setText(picked->second);
}

bool frmAssistantInput::Validate(Dimension dimension) {
  const Slot& slot = slots_[dimension];
  // An empty or blank id is no error here, so the user can pass through the box; Ok goes on to ask
  // FirstMissing about the items.
  if (slot.id->text().trimmed().isEmpty()) return true;
  // Looked up as typed: an id with a trailing blank is another id.
  const std::optional<QString> name = ModAssistantItems::NameOf(dimension, slot.id->text());
  if (!name) {
    // Stays set over both the message and setFocus, since each can move the focus.
    validating_ = true;
    ModCommon::MsgBox(ModAssistantItems::NotFoundMessage(dimension), Msg::OKOnly + Msg::Exclamation,
                      QStringLiteral("提示信息"));
    slot.id->setFocus();
    validating_ = false;
    return false;
  }
  slot.name->setText(*name);
  return true;
}

void frmAssistantInput::Ok() {
  for (int d = 0; d < ModAssistantItems::kDimensions; ++d) {
    // An id may still have no name at this point, so it is looked up now. A failed lookup has
    // already shown its message and put the focus back, and the dialog stays open.
    if (carried_[d] && slots_[d].name->text().isEmpty() && !Validate(static_cast<Dimension>(d))) return;
  }
  // Read after the loop because Validate may just have filled in names.
  const ModAssistantItems::Items items = CurrentItems();
  if (const std::optional<Dimension> missing = ModAssistantItems::FirstMissing(items)) {
    ModCommon::MsgBox(ModAssistantItems::MissingMessage(*missing), Msg::OKOnly + Msg::Exclamation,
                      QStringLiteral("提示信息"));
    slots_[*missing].id->setFocus();
    return;
  }
  // Both results are stored before accept ends the exec call in ShowForm, which reads them next.
  confirmed_ = true;
  summary_ = ModAssistantItems::Summary(items);
  accept();
}

bool frmAssistantInput::ShowForm(const ClsAccount& account, QString* summary, GridModel& sheet, int activeRow,
                                 QWidget* parent) {
  frmAssistantInput dialog(parent);
  dialog.Prepare(account);
  dialog.exec();
  // Written on cancel too, when the rejected handler has emptied the text, so the caller's old
  // summary does not survive. The sheet is touched only after confirmation.
  if (summary) *summary = dialog.SummaryText();
  if (!dialog.Confirmed()) return false;
  ModAssistantItems::WriteRow(dialog.CurrentItems(), sheet, activeRow);
  return true;
}
