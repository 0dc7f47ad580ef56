/*
 * Runs a modal dialog over one line of a voucher grid, with LineDetail::State holding the figures
 * and the widgets displaying them. The callers' line sits in one shared record that outlives each
 * dialog: it must be set before ShowForm, Load opens the state from it and Ok confirms the state
 * back into it. In between, edits and picks go into the state and Refresh copies the result to the
 * boxes, labels and sections. An event filter on the boxes screens keys and drives the checks on
 * arriving and leaving, whose refusal keeps Ok from closing the dialog.
 */
#include "vouchers/ui/frmAssistantCheck.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "widgets/ui/NumberBoxBehavior.h"
#include "widgets/KeyFilters.h"
#include "widgets/NumberBox.h"
#include "widgets/ui/MainWindowPort.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/LeaveChecks.h"
#include "widgets/ui/NoPaste.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "masterdata/ui/frmClerkSelect.h"
#include "masterdata/ui/frmCustomerSelect.h"
#include "masterdata/ui/frmDepartmentSelect.h"
#include "masterdata/ui/frmProjectSelect.h"
#include "masterdata/ui/ItemWidgets.h"
#include "masterdata/ui/RestrictedEdit.h"
#include "report/GridModel.h"

using LineDetail::Control;
using LineDetail::Label;
using LineDetail::Section;

namespace {

// What the callers set and what the dialog leaves for them: one line for the whole program.
struct Shared {
  LineDetail::Target line;
  qint64 billMasterId = 0;
  frmAssistantCheck::OpenItemPicker openItemPicker;
};

// The static local is built on the first call, so the setters work before any dialog exists;
// returning a reference makes setters and dialog share one record.
Shared& TheShared() {
  static Shared shared;
  return shared;
}

const QColor kDisabledBox(192, 192, 192);

// The character a key press types, as the number-key filter takes it; -1 for keys that type
// nothing (arrows, Tab, function keys), which pass untouched.
int TypedKey(const QKeyEvent* event) {
  // Backspace and Enter carry control characters as their text, which the printable test below
  // would turn into -1, so they are recognised by key code first.
  switch (event->key()) {
    case Qt::Key_Backspace: return ModCommon::KeyBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ModCommon::KeyEnter;
    default: break;
  }
  const QString text = event->text();
  // The empty test must come first, since at(0) needs a character. A plain 5 passes all three
  // tests and returns 53, its Unicode value.
  if (text.isEmpty() || !text.at(0).isPrint() || ModCommon::IsEditingShortcut(event)) return -1;
  return text.at(0).unicode();
}

// Where the caret or the selection starts.
int CaretOf(const QLineEdit* box) { return box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(); }

QLabel* AssistantCheckCaption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QLabel* NameLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignCenter);
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
  label->setMinimumWidth(170);
  return label;
}

QPushButton* PickButton(const char* name, QWidget* parent) {
  QPushButton* button = ModItemWindows::MakeButton(parent, name, QStringLiteral("."));
  button->setFixedWidth(26);
  return button;
}

}  // namespace

// --- the caller's line ----------------------------------------------------------------------------

GridModel* frmAssistantCheck::worksheet() { return TheShared().line.worksheet.data(); }
void frmAssistantCheck::SetWorksheet(GridModel* grid) { TheShared().line.worksheet = grid; }
int frmAssistantCheck::CurrentRow() { return TheShared().line.currentRow; }
// The row is kept in 16 bits, so callers must stay within 32767; the cast does not check it.
void frmAssistantCheck::SetCurrentRow(int row) { TheShared().line.currentRow = qint16(row); }
int frmAssistantCheck::CurrentCol() { return TheShared().line.currentCol; }
void frmAssistantCheck::SetCurrentCol(int col) { TheShared().line.currentCol = qint16(col); }
QString frmAssistantCheck::FromBillSimple() { return TheShared().line.fromBillSimple; }
void frmAssistantCheck::SetFromBillSimple(const QString& text) { TheShared().line.fromBillSimple = text; }
QString frmAssistantCheck::projectCode() { return TheShared().line.projectCode; }
void frmAssistantCheck::SetProjectCode(const QString& code) { TheShared().line.projectCode = code; }
qint64 frmAssistantCheck::BillMasterId() { return TheShared().billMasterId; }
void frmAssistantCheck::SetBillMasterId(qint64 id) { TheShared().billMasterId = id; }

// The picker stays registered for later dialogs too. An empty one leaves btnNo disabled from the
// next Refresh on.
void frmAssistantCheck::RegisterOpenItemPicker(OpenItemPicker picker) {
  TheShared().openItemPicker = std::move(picker);
}

// Load comes before TypeFirst because its Refresh decides which boxes are enabled, and TypeFirst
// chooses by that. The result of exec is not looked at: the text comes from the state however the
// dialog was closed, so it must be read while the dialog still exists.
QString frmAssistantCheck::ShowForm(QWidget* parent, const QString& typed) {
  frmAssistantCheck dialog(parent ? parent : ModMainWindow::Window());
  dialog.Load();
  if (!typed.isEmpty()) dialog.TypeFirst(typed);
  dialog.exec();
  return dialog.state_.LineText();
}

// Before the dialog shows, the key that opened it goes into the box that will have the focus, as
// the first character of a new figure, as it would have gone into the cell.
void frmAssistantCheck::TypeFirst(const QString& typed) {
  // Currency is tried before Quantity, so a line with both sections on starts in the foreign
  // amount. With neither on, the key is dropped.
  for (const Control control : {Control::Currency, Control::Quantity}) {
    QLineEdit* box = Box(control);
    if (!box->isEnabled()) continue;
    // The box as it takes the focus, then the key over its whole text: a new figure.
    box->setFocus(Qt::OtherFocusReason);
    // The dialog is still hidden, so setFocus only notes the box and sends no FocusIn yet; the
    // arrival is run by hand. opened_ then marks the real FocusIn, which comes once the dialog
    // shows, as already dealt with.
    OnFocusIn(control);
    opened_ = control;
    box->selectAll();
    // Sent as a key press, the text passes through eventFilter and its figure checks like a real
    // key. Key_unknown makes TypedKey judge it by its text. Over a selected 120, an accepted 5
    // leaves 5, not 1205.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
    QApplication::sendEvent(box, &press);
    return;
  }
}

// --- the window ---------------------------------------------------------------------------------

frmAssistantCheck::frmAssistantCheck(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAssistantCheck"));
  setWindowTitle(QStringLiteral("辅助核算"));
  setWindowIcon(ModCommon::GetIcon());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Paper::Color());
  palette.setColor(QPalette::Button, Paper::Color());
  setPalette(palette);
  setAutoFillBackground(true);

  auto* layout = new QVBoxLayout(this);
  // The window is held at the size its layout asks for, so the hidden FraBank leaves no gap and
  // the user cannot stretch it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(BuildCurrency());
  layout->addWidget(BuildQuantity());
  layout->addWidget(BuildItems());
  layout->addWidget(BuildBusinessNo());
  layout->addWidget(BuildBank());
  cmdOK = ModItemWindows::MakeButton(this, "cmdOK", QStringLiteral("确定(&N)"));
  cmdCancel = ModItemWindows::MakeButton(this, "cmdCancel", QStringLiteral("取消(ESC)"));
  layout->addLayout(ModItemWindows::ButtonRow({}, {cmdOK, cmdCancel}));

  connect(cmdOK, &QPushButton::clicked, this, &frmAssistantCheck::Ok);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The pick buttons are created by the Build methods above, so these connections have to come
  // after them.
  connect(btnCustomerSelect, &QPushButton::clicked, this, [this] { PickItem(Control::CustomerId); });
  connect(btnDepartmentSelect, &QPushButton::clicked, this, [this] { PickItem(Control::DepartmentId); });
  connect(btnClerkSelect, &QPushButton::clicked, this, [this] { PickItem(Control::ClerkId); });
  connect(btnProjectSelect, &QPushButton::clicked, this, [this] { PickItem(Control::ProjectId); });
  connect(btnNo, &QPushButton::clicked, this, &frmAssistantCheck::PickOpenItem);
  ModDialogKeys::Install(this, [this] { reject(); });
  ModWindows::Register(this);
}

// Pairs with Register at the end of the constructor, so the registry does not keep a pointer to a
// dialog that is gone.
frmAssistantCheck::~frmAssistantCheck() { ModWindows::Unregister(this); }

// Prepares a box and files it in boxes_ under its Control value. Box, ControlOf and Refresh find
// it through that slot, so a Control may be given to one box only, and Box returns null for one
// never added.
QLineEdit* frmAssistantCheck::AddBox(Control control, QLineEdit* box, const char* name, int maxLength) {
  box->setObjectName(QString::fromLatin1(name));
  ModCommon::LimitTyping(box, maxLength);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Active, QPalette::Base, Qt::white);
  palette.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
  palette.setColor(QPalette::Disabled, QPalette::Base, kDisabledBox);
  // What a switched-off box still carries stays legible on the grey.
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(72, 72, 72));
  box->setPalette(palette);
  if (LineDetail::IsAmountBox(control)) {
    box->setAlignment(Qt::AlignRight);
    // Text composed by an input method does not arrive as ordinary key presses, so it would get
    // past the key checks in eventFilter.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Its keys are judged one by one; a paste, by menu or key, would bring in a figure past them.
    ModCommon::RefusePaste(box);
    box->setMinimumWidth(120);
  }
  box->installEventFilter(this);
  // textEdited fires for the user's changes but not for setText, so Refresh can write to the box
  // without setting off OnEdited again.
  connect(box, &QLineEdit::textEdited, this, [this, control] { OnEdited(control); });
  boxes_[size_t(control)] = box;
  return box;
}

// Refresh enables or disables the group box as a whole and the three boxes inside follow it; that
// is why TypeFirst can ask the box itself whether it is enabled.
QWidget* frmAssistantCheck::BuildCurrency() {
  fraCurrenty = new QGroupBox(QStringLiteral("外币核算"), this);
  fraCurrenty->setObjectName(QStringLiteral("fraCurrenty"));
  auto* grid = new QGridLayout(fraCurrenty);
  lblCurrency = AssistantCheckCaption(QStringLiteral("外币"), fraCurrenty);
  lblCurrency->setObjectName(QStringLiteral("lblCurrency"));
  grid->addWidget(lblCurrency, 0, 0);
  grid->addWidget(AddBox(Control::Currency, new QLineEdit(fraCurrenty), "txtCurrency", 17), 0, 1);
  grid->addWidget(AssistantCheckCaption(QStringLiteral("汇率"), fraCurrenty), 0, 2);
  grid->addWidget(AddBox(Control::Rate, new QLineEdit(fraCurrenty), "txtRate", 16), 0, 3);
  grid->addWidget(AssistantCheckCaption(QStringLiteral("本币"), fraCurrenty), 0, 4);
  grid->addWidget(AddBox(Control::LocalCurrency, new QLineEdit(fraCurrenty), "txtLocalCurrency", 17), 0, 5);
  return fraCurrenty;
}

QWidget* frmAssistantCheck::BuildQuantity() {
  fraQuantity = new QGroupBox(QStringLiteral("数量核算"), this);
  fraQuantity->setObjectName(QStringLiteral("fraQuantity"));
  auto* grid = new QGridLayout(fraQuantity);
  grid->addWidget(AssistantCheckCaption(QStringLiteral("数量"), fraQuantity), 0, 0);
  grid->addWidget(AddBox(Control::Quantity, new QLineEdit(fraQuantity), "txtQuantity", 18), 0, 1);
  grid->addWidget(AssistantCheckCaption(QStringLiteral("单价"), fraQuantity), 0, 2);
  grid->addWidget(AddBox(Control::UnitPrice, new QLineEdit(fraQuantity), "txtUnitPrice", 18), 0, 3);
  grid->addWidget(AssistantCheckCaption(QStringLiteral("金额"), fraQuantity), 0, 4);
  grid->addWidget(AddBox(Control::QuantityAmount, new QLineEdit(fraQuantity), "txtQuantityAmount", 18), 0, 5);
  return fraQuantity;
}

QWidget* frmAssistantCheck::BuildItems() {
  FraCutomer = new QGroupBox(QStringLiteral("辅助核算"), this);
  FraCutomer->setObjectName(QStringLiteral("FraCutomer"));
  auto* grid = new QGridLayout(FraCutomer);
  grid->setColumnStretch(3, 1);
  // Builds one row and returns its button and name label, which std::tie stores in the members
  // that the constructor connects and Refresh updates. The id box is not returned, as AddBox has
  // already filed it in boxes_.
  const auto addRow = [this, grid](int row, const QString& caption, Control control, const char* box,
                                   RestrictedEdit::Keys keys, const char* button, const char* name) {
    grid->addWidget(AssistantCheckCaption(caption, FraCutomer), row, 0);
    grid->addWidget(AddBox(control, new RestrictedEdit(keys, FraCutomer), box, 20), row, 1);
    QPushButton* pick = PickButton(button, FraCutomer);
    grid->addWidget(pick, row, 2);
    QLabel* label = NameLabel(name, FraCutomer);
    grid->addWidget(label, row, 3);
    return std::pair(pick, label);
  };
  std::tie(btnCustomerSelect, lblCutomerName) =
      addRow(0, QStringLiteral("往来编号"), Control::CustomerId, "txtCutomerID", RestrictedEdit::Keys::NoSymbol,
             "btnCustomerSelect", "lblCutomerName");
  std::tie(btnDepartmentSelect, lblDepartmentName) =
      addRow(1, QStringLiteral("部门编号"), Control::DepartmentId, "txtDepartmentID", RestrictedEdit::Keys::NoQuote,
             "btnDepartmentSelect", "lblDepartmentName");
  std::tie(btnClerkSelect, lblClerkName) = addRow(2, QStringLiteral("人员编号"), Control::ClerkId, "txtClerkID",
                                                  RestrictedEdit::Keys::NoQuote, "btnClerkSelect", "lblClerkName");
  std::tie(btnProjectSelect, lblProjectName) =
      addRow(3, QStringLiteral("项目编号"), Control::ProjectId, "txtProjectID", RestrictedEdit::Keys::NoQuote,
             "btnProjectSelect", "lblProjectName");
  return FraCutomer;
}

QWidget* frmAssistantCheck::BuildBusinessNo() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(10, 0, 10, 0);
  layout->addWidget(AssistantCheckCaption(QStringLiteral("业务编号"), row));
  QLineEdit* txtNo = AddBox(Control::BusinessNo, new RestrictedEdit(RestrictedEdit::Keys::NoQuote, row), "txtNo", 10);
  txtNo->setFixedWidth(120);
  layout->addWidget(txtNo);
  btnNo = PickButton("btnNo", row);
  layout->addWidget(btnNo);
  labMoney = new QLabel(row);
  labMoney->setObjectName(QStringLiteral("labMoney"));
  labMoney->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(labMoney, 1);
  labRalation = new QLabel(row);
  labRalation->setObjectName(QStringLiteral("labRalation"));
  labRalation->hide();
  layout->addWidget(labRalation);
  return row;
}

QWidget* frmAssistantCheck::BuildBank() {
  FraBank = new QGroupBox(QStringLiteral("银行对账"), this);
  FraBank->setObjectName(QStringLiteral("FraBank"));
  auto* layout = new QHBoxLayout(FraBank);
  layout->addWidget(AssistantCheckCaption(QStringLiteral("结算号"), FraBank));
  layout->addWidget(AddBox(Control::BankBillCode, new QLineEdit(FraBank), "txtBankBillCode", 20));
  layout->addWidget(AssistantCheckCaption(QStringLiteral("支票号"), FraBank));
  layout->addWidget(AddBox(Control::CheckNo, new QLineEdit(FraBank), "txtCheckNo", 20));
  // Hidden, but its two boxes still have their slots in boxes_, so Refresh goes on writing the
  // state's text into them.
  FraBank->hide();
  return FraBank;
}

void frmAssistantCheck::Load() {
  Shared& shared = TheShared();
  // The shared line lasts from one call to the next, so the voucher of an earlier call is cleared
  // first. It is set again only for an id above 0 with a current account set, because the year is
  // taken from that set.
  shared.line.editedVoucher.reset();
  if (shared.billMasterId > 0 && ModCommon::CurrentWrap()) {
    shared.line.editedVoucher = LineDetail::EditedVoucher{shared.billMasterId, ModCommon::CurrentWrap()->Yeared};
  }
  state_.Open(shared.line);
  Refresh();
  ModCommon::CenterForm(this);
}

void frmAssistantCheck::Refresh() {
  for (int c = 0; c < LineDetail::kControls; ++c) {
    QLineEdit* box = boxes_[size_t(c)];
    if (!box) continue;
    const QString& text = state_.Text(Control(c));
    // setText moves the caret to the end and drops the selection, so a box that already shows the
    // right text is left alone and the user's place in it survives.
    if (box->text() != text) box->setText(text);
    // Has to follow setText, which would otherwise move the caret away again. Without a caret from
    // the state, the box keeps its own.
    if (const std::optional<int> caret = state_.TakeCaret(Control(c))) box->setCursorPosition(*caret);
  }
  fraCurrenty->setEnabled(state_.IsOn(Section::Currency));
  fraQuantity->setEnabled(state_.IsOn(Section::Quantity));
  const std::pair<Section, QPushButton*> items[] = {{Section::Customer, btnCustomerSelect},
                                                    {Section::Department, btnDepartmentSelect},
                                                    {Section::Clerk, btnClerkSelect},
                                                    {Section::Project, btnProjectSelect}};
  // Runs parallel to items: the same index must mean the same section in both arrays, or a box
  // would be switched with another one's button.
  const Control ids[] = {Control::CustomerId, Control::DepartmentId, Control::ClerkId, Control::ProjectId};
  for (int i = 0; i < 4; ++i) {
    const bool on = state_.IsOn(items[i].first);
    Box(ids[i])->setEnabled(on);
    items[i].second->setEnabled(on);
  }
  const bool businessNo = state_.IsOn(Section::BusinessNo);
  Box(Control::BusinessNo)->setEnabled(businessNo);
  // The box alone needs just the section; the button also needs a registered picker, so a business
  // number can be typed even where none can be picked.
  btnNo->setEnabled(businessNo && TheShared().openItemPicker);

  lblCurrency->setText(state_.LabelText(Label::CurrencyName));
  lblCutomerName->setText(state_.LabelText(Label::CustomerName));
  lblDepartmentName->setText(state_.LabelText(Label::DepartmentName));
  lblClerkName->setText(state_.LabelText(Label::ClerkName));
  lblProjectName->setText(state_.LabelText(Label::ProjectName));
  labMoney->setText(state_.LabelText(Label::Money));
  labRalation->setText(state_.LabelText(Label::Relation));
}

// Null gives None, while a widget that is not one of the boxes, such as a button, gives Other, so
// the state can tell where the focus went.
Control frmAssistantCheck::ControlOf(const QWidget* widget) const {
  if (!widget) return Control::None;
  for (int c = 0; c < LineDetail::kControls; ++c) {
    if (boxes_[size_t(c)] == widget) return Control(c);
  }
  return Control::Other;
}

// --- the boxes ----------------------------------------------------------------------------------

void frmAssistantCheck::OnEdited(Control control) {
  // The state has the last word on the text: Refresh rewrites this box, and others that depend on
  // it, wherever they differ. Amount boxes also pass the caret, so that it can be put back after
  // such a rewrite.
  QLineEdit* box = Box(control);
  if (LineDetail::IsAmountBox(control)) {
    state_.Type(control, box->text(), box->cursorPosition());
  } else {
    state_.Change(control, box->text(), control);
  }
  Refresh();
}

void frmAssistantCheck::OnFocusIn(Control control) {
  // The focus coming back to the box that had it (the window brought to the front again) moves
  // nothing: the box keeps its text as typed.
  if (control == focused_) return;
  focused_ = control;
  // Back in a box whose text was refused: it stays as typed.
  if (control == refusedBox_) {
    // Good for one return: the next time the focus arrives here, GotFocus runs as usual.
    refusedBox_ = Control::None;
    return;
  }
  state_.GotFocus(control);
  Refresh();
}

void frmAssistantCheck::OnFocusOut(Control control, const QFocusEvent* event) {
  // leaving_ is set while the checks run, so a check that itself moves the focus does not start a
  // second round inside the first.
  if (leaving_ || !ModLeaveChecks::IsLeaving(Box(control), event)) return;
  // Only a move to another control of this window leaves the box; Cancel leaves it unchecked.
  QWidget* next = QApplication::focusWidget();
  // cmdOK is not exempt, unlike cmdCancel: moving to it runs the checks, which Ok relies on.
  if (!next || next->window() != this || next == cmdCancel) return;
  leaving_ = true;
  const bool passes = state_.Validate(control);
  // LostFocus runs only once Validate has passed, and is told which control comes next. Either of
  // them can send the focus back.
  const bool back = !passes || state_.LostFocus(control, ControlOf(next));
  leaving_ = false;
  // Worked out afresh at each checked leave, so a corrected text lifts the earlier refusal.
  // refusedBox_ is set before the focus goes back, because OnFocusIn looks at it on arrival.
  refused_ = !passes;
  if (!passes) refusedBox_ = control;
  Refresh();
  if (back) ModLeaveChecks::TakeFocusBack(Box(control));
}

bool frmAssistantCheck::eventFilter(QObject* watched, QEvent* event) {
  // The cast is valid only for widgets, so the type is tested first. Objects that are not boxes of
  // this dialog go straight to the base class.
  const Control control = watched->isWidgetType() ? ControlOf(static_cast<QWidget*>(watched)) : Control::None;
  if (control == Control::None || control == Control::Other) return QDialog::eventFilter(watched, event);
  QLineEdit* box = Box(control);
  const bool amount = LineDetail::IsAmountBox(control);
  switch (event->type()) {
    case QEvent::FocusIn:
      if (control == opened_) {
        // The figure the opening key began goes on at its end: the box's own focus handling,
        // which would select it for the next key to replace, is undone.
        opened_ = Control::None;
        // TypeFirst has already run OnFocusIn for this box, so it is not repeated. The direct call
        // lets the box handle the event now, and returning true keeps it from being delivered a
        // second time.
        static_cast<QObject*>(box)->event(event);
        box->end(false);
        return true;
      }
      OnFocusIn(control);
      break;
    case QEvent::FocusOut:
      // On a switch to another window focused_ stays, so coming back counts as no new arrival.
      // Inside this window it is cleared, and before OnFocusOut, so that a box given the focus
      // back is seen as newly entered.
      if (const QWidget* next = QApplication::focusWidget(); next && next->window() == this) focused_ = Control::None;
      OnFocusOut(control, static_cast<QFocusEvent*>(event));
      break;
    case QEvent::KeyPress: {
      if (!amount) break;
      // This gets the first look at the key; when it returns true the press is finished and
      // neither the filter below nor the box sees it.
      if (NumberBoxBehavior::TypeFigureKey(box, *static_cast<QKeyEvent*>(event), true)) return true;
      int key = TypedKey(static_cast<QKeyEvent*>(event));
      if (key < 0) break;
      // Describes the box before the key acts: with 34 selected in 1234.50, the caret is 2 and the
      // selection length 2.
      const ModCommon::BoxState state{box->text(), CaretOf(box), int(box->selectedText().size()), QString()};
      ModCommon::NumberKeyPressSaid(key, state, 11, false, LineDetail::DecimalsOf(control));
      // A key turned into 0 is refused, and true stops the press here. Any other value lets the
      // box handle the original event.
      if (key == 0) return true;
      break;
    }
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (amount) {
        // By the release the box has acted on the press, so this is the caret as the key left it,
        // arrow keys included.
        state_.KeepCaret(control, CaretOf(box), int(box->selectedText().size()));
      } else if (key->key() == Qt::Key_F7 && LineDetail::IsIdBox(control)) {
        PickItem(control);
      } else if (key->key() == Qt::Key_F7 && control == Control::BusinessNo) {
        PickOpenItem();
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      if (amount) {
        // A click or drag moves the caret without a key, so the state is told here as well.
        state_.KeepCaret(control, CaretOf(box), int(box->selectedText().size()));
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

// --- pickers and OK -------------------------------------------------------------------------------

void frmAssistantCheck::PickItem(Control idBox) {
  std::optional<std::pair<QString, QString>> picked;
  switch (idBox) {
    case Control::CustomerId:
      if (const auto party = frmCustomerSelect::ShowForm(this)) {
        picked.emplace(party->CustomerID(), party->CustomerName());
      }
      break;
    case Control::DepartmentId:
      if (const auto department = frmDepartmentSelect::ShowForm(this)) {
        picked.emplace(department->DepartmentID(), department->DepartmentName());
      }
      break;
    case Control::ClerkId:
      if (const auto clerk = frmClerkSelect::ShowForm(this)) picked.emplace(clerk->ClerkID(), clerk->ClerkName());
      break;
    case Control::ProjectId:
      if (const auto project = frmProjectSelect::ShowForm(this)) {
        picked.emplace(project->ProjectID(), project->ProjectName());
      }
      break;
    default:
      break;
  }
  if (!picked) return;
  state_.TakePick(idBox, picked->first, picked->second);
  Refresh();
}

void frmAssistantCheck::PickOpenItem() {
  const OpenItemPicker& picker = TheShared().openItemPicker;
  // F7 gets here without the button, and the box can be on while no picker is registered, so both
  // conditions are tested again.
  if (!btnNo->isEnabled() || !picker) return;
  const std::optional<ClsAccount> item = picker(TheShared().line.projectCode, this);
  if (!item) return;
  // Number, balance and side come from the same item and go in together, so the balance shown
  // belongs to the number in the box.
  state_.TakeOpenItem(item->AccountOPERATIONNO, item->AccountBALANCE, item->AccountDLRELATION);
  Refresh();
}

void frmAssistantCheck::Ok() {
  // Leaving the box for the button runs the box's checks, as a click on the button does.
  if (focusWidget() != cmdOK) cmdOK->setFocus(Qt::OtherFocusReason);
  if (refused_) return;
  // Confirm receives the shared line itself, not a copy made here. When it returns false the
  // dialog stays open for the user to go on.
  if (state_.Confirm(TheShared().line)) accept();
}
