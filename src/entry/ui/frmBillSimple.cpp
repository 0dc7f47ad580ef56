// The simple-entry window: its controls, the tree of templates, the two account lists, the entry
// boxes with their key rules, activation and the window's keys. The save, the line details and
// the calculator's hand-back are in frmBillSimpleSave.cpp.

#include "entry/ui/frmBillSimple.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <tuple>

#include "accountsets/WrapFiles.h"
#include "widgets/KeyFilters.h"
#include "widgets/NumberBox.h"
#include "widgets/ui/CalculatorLink.h"
#include "widgets/ui/DateBoxes.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/LeaveChecks.h"
#include "widgets/ui/NoPaste.h"
#include "widgets/ui/NumberBoxBehavior.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "entry/SimpleEntrySheet.h"
#include "report/GridModel.h"
#include "vouchers/BillDate.h"

namespace {

using SimpleEntry::Side;

constexpr int kExplanationTyped = 30;  // typing stops here; a template's content may be longer
constexpr int kAttachmentTyped = 3;
// The closing 0 of the pattern is a required digit, so a count of zero shows as "0" and not as an
// empty box; there are no separators.
const QString kAttachmentPattern = QStringLiteral("########0");

QLabel* FieldLabel(const QString& text, QWidget* parent, bool paper = false) {
  auto* label = new QLabel(text, parent);
  if (paper) Paper::Paint(label);
  return label;
}

// The character a key press types; 0 for keys that type nothing.
int TypedCode(const QKeyEvent* key) {
  const QString text = key->text();
  // A shortcut such as Ctrl+C can carry text of its own, so it is sorted out before the first
  // character is looked at.
  if (text.isEmpty() || ModCommon::IsEditingShortcut(key)) return 0;
  const char16_t c = text.at(0).unicode();
  // Backspace, Enter and Escape carry control characters below 0x20, and Delete may carry 0x7f.
  // They come back as 0 like keys without text, which is why FilterAttachmentKey has to recognise
  // Backspace by its key code.
  return c < 0x20 || c == 0x7f ? 0 : int(c);
}

// Characters the box would hold once `typed` replaces its selection.
qsizetype LengthAfter(const QLineEdit* box, qsizetype typed) {
  // With 28 characters in the box, 5 of them selected and 1 typed, the result is 28 - 5 + 1 = 24.
  // Passing 0 gives what is left once the selection is gone.
  return box->text().size() - box->selectedText().size() + typed;
}

}  // namespace

frmBillSimple::frmBillSimple(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmBillSimple"));
  setWindowTitle(QStringLiteral("简易输入"));
  setWindowIcon(ModCommon::GetIcon());
  // The order matters: Connect and RefreshData use widgets that Build creates, and ReadFields
  // comes after the date is set so that form_ starts with the date on show. The event filter is
  // installed last because eventFilter dereferences the tree for every event it sees.
  Build();
  Connect();
  RefreshData();
  DTPickerEnterDate->setDate(ModAccountWrap::GetCurrentRangeEndDate());
  ReadFields();
  ModColor::SetFormColor(this);
  qApp->installEventFilter(this);
  ModWindows::Register(this);
}

// The filter is taken off while the child widgets it compares against still exist; the base class
// destroys them after this body.
frmBillSimple::~frmBillSimple() { qApp->removeEventFilter(this); }

// --- building -----------------------------------------------------------------------------------

void frmBillSimple::Build() {
  std::tie(lblTip, linSep) = ModCommon::MakePageHeading(this, QStringLiteral("lblTip"), QStringLiteral("简易输入"));
  linSep->setObjectName(QStringLiteral("linSep"));
  linSep->setLineWidth(2);

  WorkSheet = new GridModel(this);
  WorkSheet->setObjectName(QStringLiteral("WorkSheet"));
  // The form is still empty here. ShowLineDetail writes the sheet again from form_ before it opens
  // the dialog and reads it back afterwards, so between dialogs form_ is the record to trust.
  SimpleEntry::WriteSheet(form_, *WorkSheet);

  auto* panes = new QHBoxLayout;
  panes->setSpacing(ModCommon::TwipsToPixels(500));
  // The stretch factors share the width 35 to 60 as far as the minimum widths allow: of 950 pixels
  // the tree gets about 350 and the entry pane 600.
  panes->addWidget(BuildLeftPane(), 35);
  panes->addWidget(BuildRightPane(), 60);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(ModCommon::TwipsToPixels(300), 8, ModCommon::TwipsToPixels(300), 16);
  layout->setSpacing(6);
  layout->addWidget(lblTip, 0, Qt::AlignLeft);
  layout->addWidget(linSep);
  layout->addSpacing(10);
  layout->addLayout(panes, 1);
  // Runs after both panes are built, because the tab chain links widgets from each of them.
  SetTabOrder();
}

QWidget* frmBillSimple::BuildLeftPane() {
  fraService = Paper::Named(new QGroupBox(QStringLiteral("选择业务"), this), "fraService");
  Paper::Paint(fraService);
  TreeViewService = Paper::Named(new QTreeWidget(fraService), "TreeViewService");
  TreeViewService->setHeaderHidden(true);
  TreeViewService->setRootIsDecorated(true);
  TreeViewService->setMinimumWidth(160);
  auto* inside = new QVBoxLayout(fraService);
  inside->setContentsMargins(ModCommon::TwipsToPixels(135), ModCommon::TwipsToPixels(210),
                             ModCommon::TwipsToPixels(135), ModCommon::TwipsToPixels(135));
  inside->addWidget(TreeViewService);
  return fraService;
}

QWidget* frmBillSimple::BuildRightPane() {
  fraEntry = Paper::Named(new QFrame(this), "fraEntry");
  fraEntry->setFrameShape(QFrame::StyledPanel);
  Paper::Paint(fraEntry);

  LabelService = Paper::Named(new QLabel(SimpleEntry::kNoTemplate, fraEntry), "LabelService");
  QFont heading(QStringLiteral("宋体"));
  heading.setPointSizeF(10.5);
  heading.setBold(true);
  LabelService->setFont(heading);
  Paper::Paint(LabelService);
  Line1 = Paper::Named(new QFrame(fraEntry), "Line1");
  Line1->setFrameShape(QFrame::HLine);
  Line1->setLineWidth(2);

  // Must come after fraEntry exists, since the boxes are its children, and before the grid below,
  // which places the pointers set here.
  BuildEntryBoxes();

  // Each field with its label on its left; the side buttons beside the account lists.
  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(6);
  fields->setVerticalSpacing(10);
  fields->addWidget(FieldLabel(QStringLiteral("日    期："), fraEntry, true), 0, 0);
  fields->addWidget(DTPickerEnterDate, 0, 1, Qt::AlignLeft);
  fields->addWidget(FieldLabel(QStringLiteral("摘    要："), fraEntry), 1, 0);
  fields->addWidget(txtExp, 1, 1);
  fields->addWidget(FieldLabel(QStringLiteral("借方科目："), fraEntry), 2, 0);
  fields->addWidget(cmbDebitAccount, 2, 1);
  fields->addWidget(cmdFZHSDebit, 2, 2);
  fields->addWidget(cmdAddDebitAccount, 2, 3);
  fields->addWidget(FieldLabel(QStringLiteral("贷方科目："), fraEntry), 3, 0);
  fields->addWidget(cmbCreditAccount, 3, 1);
  fields->addWidget(cmdFZHSCredit, 3, 2);
  fields->addWidget(cmdAddCreditAccount, 3, 3);

  auto* amount = new QHBoxLayout;
  amount->setSpacing(2);
  amount->addWidget(txtAmount);
  amount->addWidget(btnCal);
  amount->addStretch(1);
  fields->addWidget(FieldLabel(QStringLiteral("金额输入："), fraEntry, true), 4, 0);
  fields->addLayout(amount, 4, 1);
  auto* attachment = new QHBoxLayout;
  attachment->setSpacing(0);
  attachment->addWidget(txtAttachment);
  attachment->addWidget(UpDown1);
  attachment->addStretch(1);
  fields->addWidget(FieldLabel(QStringLiteral("单据张数："), fraEntry), 5, 0);
  fields->addLayout(attachment, 5, 1);

  cmdSave = ModCommon::MakeRowButton("cmdSave", QStringLiteral("保存(F3)"), fraEntry, 0);
  Command3 = ModCommon::MakeRowButton("Command3", QStringLiteral("关闭(F12)"), fraEntry, 0);
  // 1215 twips, at 1440 to the inch, are 81 pixels on a 96 dpi screen.
  for (QPushButton* button : {cmdSave, Command3}) button->setMinimumWidth(ModCommon::TwipsToPixels(1215));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  buttons->addWidget(cmdSave);
  buttons->addWidget(Command3);
  buttons->addStretch(1);
  fields->setRowMinimumHeight(6, 6);
  fields->addLayout(buttons, 7, 1);
  // Column 4 holds nothing and takes the spare width, so the boxes and their side buttons stay
  // together on the left when the window grows.
  fields->setColumnStretch(4, 1);

  List1 = Paper::Named(new QListWidget(fraEntry), "List1");
  List1->setMinimumHeight(90);

  auto* column = new QVBoxLayout(fraEntry);
  column->setContentsMargins(16, 10, 16, 14);
  column->setSpacing(6);
  column->addWidget(LabelService);
  column->addWidget(Line1);
  column->addSpacing(8);
  column->addLayout(fields);
  column->addSpacing(12);
  column->addWidget(FieldLabel(QStringLiteral("本次输入记录："), fraEntry));
  column->addWidget(List1, 1);
  return fraEntry;
}

void frmBillSimple::BuildEntryBoxes() {
  DTPickerEnterDate = Paper::Named(new QDateEdit(fraEntry), "DTPickerEnterDate");
  DTPickerEnterDate->setCalendarPopup(true);
  DTPickerEnterDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DTPickerEnterDate->setMinimumWidth(130);

  txtExp = Paper::Named(new QLineEdit(fraEntry), "txtExp");
  txtExp->setMinimumWidth(320);
  ModCommon::RefusePaste(txtExp);

  // Pick-only lists, wide enough for a code with the full name of a third-level account.
  const auto accountList = [this](const char* name) {
    auto* list = Paper::Named(new QComboBox(fraEntry), name);
    list->setEditable(false);
    list->setMinimumWidth(320);
    // The width comes from the minimum length of 28 characters and not from the entries. Otherwise
    // a refill with longer account names could change the size hint and shift the layout.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(28);
    return list;
  };
  cmbDebitAccount = accountList("cmbDebitAccount");
  cmbCreditAccount = accountList("cmbCreditAccount");

  cmdFZHSDebit = ModCommon::MakeRowButton("cmdFZHSDebit", QStringLiteral("..."), fraEntry, 0);
  cmdFZHSDebit->setToolTip(QStringLiteral("借方科目辅助核算"));
  cmdFZHSCredit = ModCommon::MakeRowButton("cmdFZHSCredit", QStringLiteral("..."), fraEntry, 0);
  cmdFZHSCredit->setToolTip(QStringLiteral("贷方科目辅助核算"));
  for (QPushButton* dots : {cmdFZHSDebit, cmdFZHSCredit}) dots->setFixedWidth(28);
  cmdAddDebitAccount = ModCommon::MakeRowButton("cmdAddDebitAccount", QStringLiteral("新增(&U)"), fraEntry, 0);
  cmdAddCreditAccount = ModCommon::MakeRowButton("cmdAddCreditAccount", QStringLiteral("新增(&D)"), fraEntry, 0);
  // Hidden side buttons keep their room, so the panes do not shift as a template is chosen.
  for (QPushButton* button : {cmdFZHSDebit, cmdAddDebitAccount, cmdFZHSCredit, cmdAddCreditAccount}) {
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
  }
  // No template is chosen at the start, so the side buttons have nothing to act on until
  // ChooseNode shows them.
  ShowSideButtons(false);

  txtAmount = Paper::Named(new QLineEdit(QStringLiteral("0.00"), fraEntry), "txtAmount");
  txtAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // 17 characters are just enough for eleven integer digits with separators and decimals:
  // 99,999,999,999.99 is 11 digits, 3 commas, the point and 2 decimals. A minus sign before it
  // would make 18, which TakeCalculatorResult refuses.
  ModCommon::LimitTyping(txtAmount, kAmountLength);
  txtAmount->setFixedWidth(170);
  NumberBoxBehavior::Attach(txtAmount, {.pattern = QStringLiteral("###,###,###,###,##0.00"),
                                        .decimals = 2,
                                        .integerDigits = 11,
                                        .noMinus = false,
                                        .amount = true});
  btnCal = ModCommon::MakeRowButton("btnCal", QStringLiteral(".."), fraEntry, 0);
  btnCal->setFixedWidth(28);
  // This is the state at building time; OnActivated asks again, so the button follows a calculator
  // that becomes available later.
  btnCal->setEnabled(CalculatorLink::Available());

  // The count is held to three typed digits by its keys, not by a maximum length: the
  // calculator's count must not be cut short.
  txtAttachment = Paper::Named(new QLineEdit(QStringLiteral("0"), fraEntry), "txtAttachment");
  txtAttachment->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  txtAttachment->setFixedWidth(56);
  // Text from an input method arrives as a commit and not as key presses, so it would pass by
  // FilterAttachmentKey. Switching it off here and refusing paste below leaves typed input to the
  // digit rules.
  txtAttachment->setAttribute(Qt::WA_InputMethodEnabled, false);
  ModCommon::RefusePaste(txtAttachment);
  UpDown1 = Paper::Named(new QWidget(fraEntry), "UpDown1");
  auto* steps = new QVBoxLayout(UpDown1);
  steps->setContentsMargins(0, 0, 0, 0);
  steps->setSpacing(0);
  // Up is made first so that it sits above down; each button captures its own delta by value.
  for (const int delta : {1, -1}) {
    auto* step = new QToolButton(UpDown1);
    step->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
    // Without focus of its own, a step button leaves the focus in the count box, so a click on it
    // does not set off the leave check in AttachmentFocus.
    step->setFocusPolicy(Qt::NoFocus);
    step->setFixedSize(16, 12);
    connect(step, &QToolButton::clicked, this, [this, delta] { StepAttachment(delta); });
    steps->addWidget(step);
  }
}

void frmBillSimple::SetTabOrder() {
  // Hidden buttons are passed by; the up-down takes no focus.
  QWidget* order[] = {TreeViewService,  DTPickerEnterDate, txtExp,        cmbDebitAccount,
                      cmdFZHSDebit,     cmdAddDebitAccount, cmbCreditAccount, cmdFZHSCredit,
                      cmdAddCreditAccount, txtAmount,      btnCal,        txtAttachment,
                      cmdSave,          List1,             Command3};
  // Links neighbours pair by pair, 15 widgets with 14 calls. The chain is more than Tab order:
  // HandleKey moves along it on Enter, and ShowLineDetail steps on from the "..." button by it.
  for (std::size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);
}

void frmBillSimple::Connect() {
  // The signal does not say where the click fell, so the position comes from lastTreePress_, which
  // eventFilter records at the press, before this handler runs.
  connect(TreeViewService, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
    // A click on a node's expand mark opens or closes it; only a click on the node chooses it.
    if (node && TreeViewService->visualItemRect(node).contains(lastTreePress_)) ChooseNode(node);
  });
  connect(TreeViewService, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
    // Moving through the tree with the keys chooses as a click does; the tree taking the focus or
    // being rebuilt chooses nothing.
    if (keyInTree_ && node) ChooseNode(node);
  });
  for (const Side side : {Side::Debit, Side::Credit}) {
    connect(List(side), &QComboBox::currentIndexChanged, this, [this, side] {
      // CmbDataBind and ClearLists raise writing_ while they empty and fill a list. Without this
      // test the passing index changes would count as picks and RefreshMarker would replace the
      // line's details.
      if (!writing_) OnAccountPicked(side);
    });
  }
  connect(cmdFZHSDebit, &QPushButton::clicked, this, [this] { ShowLineDetail(Side::Debit); });
  connect(cmdFZHSCredit, &QPushButton::clicked, this, [this] { ShowLineDetail(Side::Credit); });
  connect(cmdAddDebitAccount, &QPushButton::clicked, this, [this] { AddAccount(Side::Debit); });
  connect(cmdAddCreditAccount, &QPushButton::clicked, this, [this] { AddAccount(Side::Credit); });
  connect(cmdSave, &QPushButton::clicked, this, &frmBillSimple::Save);
  connect(Command3, &QPushButton::clicked, this, [this] { ModWindows::Unload(this); });
  connect(btnCal, &QPushButton::clicked, this, &frmBillSimple::OpenCalculator);
  // Every change of the amount, typed or written, goes into the two lines.
  connect(txtAmount, &QLineEdit::textChanged, this,
          [this](const QString& text) { SimpleEntry::SetAmount(form_, text); });
  // textEdited reports the user's edits and not setText, so the rewrite below does not call this
  // handler again, and counts written by the program skip it. The caret goes to the end after each
  // edit, even one made in the middle.
  connect(txtAttachment, &QLineEdit::textEdited, this, [this] {
    const ModCommon::BoxEdit edit =
        ModCommon::FormatNumberChange({txtAttachment->text(), txtAttachment->cursorPosition(), 0, QString()},
                                      txtAttachment->hasFocus(), kAttachmentPattern);
    if (edit.text != txtAttachment->text()) txtAttachment->setText(edit.text);
    txtAttachment->end(false);
  });
  connect(List1, &QListWidget::currentTextChanged, List1, &QWidget::setToolTip);
  // Closing the calendar on a day asks the entry-date rule.
  for (auto signal : {&QCalendarWidget::clicked, &QCalendarWidget::activated}) {
    // One choice in the calendar can raise both signals; dateCheckPending_ folds them into a
    // single check. The zero timer puts that check after the current event, when the date box has
    // taken the chosen day.
    connect(DTPickerEnterDate->calendarWidget(), signal, this, [this] {
      if (dateCheckPending_) return;
      dateCheckPending_ = true;
      QTimer::singleShot(0, this, &frmBillSimple::EnterDateClosedUp);
    });
  }
}

// --- the tree -----------------------------------------------------------------------------------

void frmBillSimple::RefreshData() {
  TreeViewService->setUpdatesEnabled(false);
  // Deletes the old nodes, so no item pointer may be kept across a rebuild. The current node is
  // lost too, and OnActivated leaves the account lists alone until a template node is current
  // again.
  TreeViewService->clear();
  for (const SimpleEntry::TypeNode& type : SimpleEntry::TemplateTree()) {
    auto* node = new QTreeWidgetItem(TreeViewService, QStringList{type.name});
    for (const QString& content : type.templates) new QTreeWidgetItem(node, QStringList{content});
  }
  TreeViewService->setUpdatesEnabled(true);
}

void frmBillSimple::ChooseNode(QTreeWidgetItem* node) {
  if (!node) return;
  const QString text = node->text(0);
  // The two levels are told apart by the node's text, not by its depth. A type node resets the
  // entry apart from the date; a template node keeps date, amount and count.
  if (SimpleEntry::IsTypeNodeText(text)) {
    ClearLists();
    txtExp->clear();
    form_.templateContent.clear();
    LabelService->setText(SimpleEntry::Heading(form_));
    txtAmount->setText(QStringLiteral("0.00"));
    txtAttachment->setText(QStringLiteral("0"));
    ShowSideButtons(false);
    // Writing the amount box above can run SetAmount on the two lines through textChanged, so the
    // lines are cleared after it and not before.
    SimpleEntry::ClearLines(form_);
    ReadFields();
    return;
  }
  // Set first, because Heading and both CmbDataBind calls work from form_.templateContent.
  form_.templateContent = text;
  LabelService->setText(SimpleEntry::Heading(form_));
  txtExp->setText(text);
  ShowSideButtons(true);
  // Details entered for the previous template are dropped first. The empty codes then select the
  // first entry of each list, and ReadFields brings the fields into form_ before RefreshMarkers
  // marks the lines for those accounts.
  SimpleEntry::ClearLines(form_);
  CmbDataBind(Side::Debit, QString());
  CmbDataBind(Side::Credit, QString());
  ReadFields();
  SimpleEntry::RefreshMarkers(form_);
}

// --- the account lists --------------------------------------------------------------------------

QComboBox* frmBillSimple::List(Side side) const { return side == Side::Debit ? cmbDebitAccount : cmbCreditAccount; }

QString frmBillSimple::SelectedCode(Side side) const {
  const QComboBox* list = List(side);
  // The code is cut from the text of the entry, so the entry's format and EntryCode have to stay
  // in step. With nothing selected the code is empty.
  return list->currentIndex() < 0 ? QString() : SimpleEntry::EntryCode(list->currentText());
}

bool frmBillSimple::CmbDataBind(Side side, const QString& code, Binding binding) {
  const std::optional<std::vector<SimpleEntry::AccountEntry>> entries =
      SimpleEntry::AccountEntries(form_.templateContent, side);
  // A failed lookup and an empty result are treated alike.
  const bool listed = entries && !entries->empty();
  QComboBox* list = List(side);
  // Leaves before anything is touched, so the list, its selection and the code in form_ all stay
  // as they were.
  if (!listed && binding == Binding::KeepWhenUnlisted) return false;
  writing_ = true;
  list->clear();
  int selected = -1;
  if (listed) {
    for (const SimpleEntry::AccountEntry& entry : *entries) {
      // The count before addItem is the index the entry is about to get. If a code occurs twice,
      // the later entry is selected.
      if (entry.code == code) selected = list->count();
      list->addItem(entry.text);
    }
    // With entries A and B, asking for B gives index 1 and asking for no code gives 0. Asking for
    // C gives 0 under KeepWhenUnlisted, but leaves -1, no selection, under AsAsked.
    if (code.isEmpty() || (selected < 0 && binding == Binding::KeepWhenUnlisted)) selected = 0;
  }
  // Set even when it is -1, because a combo box selects its first entry by itself when it is
  // filled from empty.
  list->setCurrentIndex(selected);
  writing_ = false;
  (side == Side::Debit ? form_.debitAccount : form_.creditAccount) = SelectedCode(side);
  // An empty list has no first entry to select: the user is told something is wrong.
  if (!listed) ModCommon::ShowInternalError();
  return listed;
}

void frmBillSimple::ClearLists() {
  writing_ = true;
  for (const Side side : {Side::Debit, Side::Credit}) {
    List(side)->clear();
    List(side)->setToolTip(QString());
  }
  writing_ = false;
  // The index handler is silenced while the lists are emptied, so the codes in form_ are cleared
  // by hand.
  form_.debitAccount.clear();
  form_.creditAccount.clear();
}

void frmBillSimple::RefreshMarker(Side side) {
  // With no account selected there is nothing to mark, and the line stays as it is.
  if (List(side)->currentIndex() < 0) return;
  ReadFields();
  // The markers are worked out on a copy and just this side's line is taken back, so details
  // already entered on the other side survive.
  SimpleEntry::Form marked = form_;
  SimpleEntry::RefreshMarkers(marked);
  // The whole line: details typed for the account this side had are gone with it.
  const size_t line = side == Side::Debit ? 0 : 1;
  form_.lines[line] = marked.lines[line];
}

void frmBillSimple::OnAccountPicked(Side side) {
  List(side)->setToolTip(List(side)->currentText());
  RefreshMarker(side);
}

void frmBillSimple::ShowSideButtons(bool shown) {
  for (QPushButton* button : {cmdFZHSDebit, cmdAddDebitAccount, cmdFZHSCredit, cmdAddCreditAccount}) {
    button->setVisible(shown);
  }
}

// --- activation and fields ----------------------------------------------------------------------

void frmBillSimple::OnActivated() {
  // The lists show the accounts as they now stand; what the user picked stays picked while it is
  // still offered, so switching windows never changes the accounts of the next voucher.
  const QTreeWidgetItem* node = TreeViewService->currentItem();
  // The node merely has to be a template; the refill itself goes by form_.templateContent, which
  // can differ from the current node's text.
  if (node && !SimpleEntry::IsTypeNodeText(node->text(0)) && !form_.templateContent.isEmpty()) {
    for (const Side side : {Side::Debit, Side::Credit}) {
      const QString before = SelectedCode(side);
      CmbDataBind(side, before, Binding::KeepWhenUnlisted);
      // RefreshMarker replaces the whole line, so it runs only if the selected code really
      // changed. Called on each activation, it would throw away entered details whenever the user
      // switched windows.
      if (SelectedCode(side) != before) RefreshMarker(side);
    }
  }
  btnCal->setEnabled(CalculatorLink::Available());
  // The lists are refreshed even in a minimized window, but firstActivation_ stays set, so the
  // tree still gets its first focus when the window is next activated unminimized.
  if (isMinimized() || window()->isMinimized()) return;
  if (firstActivation_) {
    firstActivation_ = false;
    if (TreeViewService->isEnabled() && TreeViewService->isVisible()) TreeViewService->setFocus();
  }
}

void frmBillSimple::ReadFields() {
  // The template content and the line records are not read here, as no box holds them. Other code
  // that changes a box through setText can rely on the next call to bring the value into form_.
  form_.enterDate = DTPickerEnterDate->date();
  form_.explanation = txtExp->text();
  form_.debitAccount = SelectedCode(Side::Debit);
  form_.creditAccount = SelectedCode(Side::Credit);
  form_.amount = txtAmount->text();
  form_.attachment = txtAttachment->text();
}

void frmBillSimple::EnterDateClosedUp() {
  // Cleared before the check, so that a later choice in the calendar can queue a new one.
  dateCheckPending_ = false;
  form_.enterDate = DTPickerEnterDate->date();
  if (ModBill::CheckBillDate(form_.enterDate)) {
    // An accepted date sends the user straight to the amount, past the explanation and the
    // accounts; a refused one keeps the cursor on the date.
    txtAmount->setFocus(Qt::OtherFocusReason);
  } else {
    DTPickerEnterDate->setFocus(Qt::OtherFocusReason);
  }
}

void frmBillSimple::StepAttachment(int delta) {
  const QString stepped = SimpleEntry::StepAttachment(txtAttachment->text(), delta);
  // setText does not raise textEdited, so the formatting handler in Connect stays out of it. form_
  // gets the new count at the next ReadFields.
  if (stepped != txtAttachment->text()) txtAttachment->setText(stepped);
}

// --- keys ---------------------------------------------------------------------------------------

bool frmBillSimple::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The filter sits on the application and sees events of other windows too, so each branch tests
  // its receiver. Mouse presses go to the tree's viewport, whose coordinates are the ones
  // visualItemRect uses.
  if (watched == TreeViewService->viewport() && type == QEvent::MouseButtonPress) {
    lastTreePress_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    return false;
  }
  // The focus change is only observed; returning false lets the box handle it as well.
  if (watched == txtAttachment && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
    AttachmentFocus(static_cast<QFocusEvent*>(event));
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::InputMethod) return false;
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  // A key travels up the parents when its first receiver leaves it; only that receiver counts,
  // and only inside this window (its dialogs are windows of their own).
  if (widget != QApplication::focusWidget() || !isAncestorOf(widget)) return false;
  // A command key in a date box acts on its date: one typed on its way is judged first.
  if (ModDateBoxes::RefusesCommandKey(watched, event)) return true;
  if (type == QEvent::InputMethod) return widget == txtExp && ShortenCommit(static_cast<QInputMethodEvent*>(event));
  auto* key = static_cast<QKeyEvent*>(event);
  // Qt sends ShortcutOverride ahead of the key press. A key accepted there arrives as an ordinary
  // press, which HandleKey then acts on, instead of firing a shortcut elsewhere.
  if (type == QEvent::ShortcutOverride) return ModDialogKeys::ClaimPlainKeys(key, {Qt::Key_F3, Qt::Key_F12});
  return HandleKey(widget, key);
}

bool frmBillSimple::HandleKey(QWidget* receiver, QKeyEvent* key) {
  const int code = key->key();
  if (ModCommon::IsPlainKey(key) && code == Qt::Key_F3) {
    Save();
    return true;
  }
  if (ModCommon::IsPlainKey(key) && code == Qt::Key_F12) {
    // Put off until the key has been delivered, since one of this window's widgets is still
    // receiving it while the filter runs.
    QTimer::singleShot(0, this, [this] { ModWindows::Unload(this); });
    return true;
  }
  if (ModCommon::IsEnterKey(code)) {
    if (receiver == TreeViewService) {
      // Enter on a template takes it as the heading only; the fields and lists stay.
      const QTreeWidgetItem* node = TreeViewService->currentItem();
      if (node && !SimpleEntry::IsTypeNodeText(node->text(0))) {
        // The lists keep their present entries for now, but CmbDataBind reads this content, so the
        // next refill offers this template's accounts.
        form_.templateContent = node->text(0);
        LabelService->setText(SimpleEntry::Heading(form_));
      }
    } else if (auto* button = qobject_cast<QPushButton*>(receiver); button && button->isEnabled()) {
      // Enter presses the focused button and the focus is left to the button's own action. For
      // other receivers it falls through and moves on like Tab.
      button->click();
      return true;
    }
    focusNextChild();
    return true;
  }
  if (receiver == TreeViewService) {
    // The filter runs before the tree handles the key, so the flag is up when currentItemChanged
    // fires during that handling. The zero timer lowers it once control is back in the event loop.
    keyInTree_ = true;
    QTimer::singleShot(0, this, [this] { keyInTree_ = false; });
    return false;
  }
  // The sense is turned round: the helper says whether the key may type, the filter's true
  // swallows it.
  if (receiver == txtExp) return !ExplanationTakes(key);
  if (receiver == txtAttachment) return FilterAttachmentKey(key);
  return false;
}

bool frmBillSimple::ExplanationTakes(const QKeyEvent* key) const {
  const int typed = TypedCode(key);
  if (typed == 0) return true;
  if (ModCommon::KeyNoSymbol(typed) == 0) return false;
  // A full box of 30 with 4 selected takes a character (27), but with no selection refuses it
  // (31). A template content of 35 can be shortened, yet takes typing again only from 29 down.
  return LengthAfter(txtExp, key->text().size()) <= kExplanationTyped;
}

bool frmBillSimple::ShortenCommit(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  // An event without a commit string just updates the composition and adds nothing yet, so it
  // passes.
  if (commit.isEmpty()) return false;
  // With 28 characters in the box the room is 2, so a commit of 5 is cut to its first 2. A long
  // template content makes the room negative, which is raised to 0 below so that nothing is
  // inserted.
  const qsizetype room = kExplanationTyped - LengthAfter(txtExp, 0);
  if (commit.size() <= room) return false;
  // What does not fit is dropped; the rest of the input arrives as it was composed.
  QInputMethodEvent shortened(event->preeditString(), event->attributes());
  shortened.setCommitString(commit.left(std::max<qsizetype>(0, room)), event->replacementStart(),
                            event->replacementLength());
  // The new event passes through this same filter again. Its commit is now empty or no longer than
  // the room, so the second pass lets it through and there is no endless loop.
  QApplication::sendEvent(txtExp, &shortened);
  return true;
}

bool frmBillSimple::FilterAttachmentKey(QKeyEvent* key) {
  const int code = key->key();
  // Up and Down work like the two step buttons and are swallowed here.
  if (code == Qt::Key_Up || code == Qt::Key_Down) {
    StepAttachment(code == Qt::Key_Up ? 1 : -1);
    return true;
  }
  int typed = code == Qt::Key_Backspace ? ModCommon::KeyBackspace : TypedCode(key);
  if (typed == 0) return false;  // keys that type nothing (arrows, Delete, Home) move and delete
  // DigitKeyPress changes its argument, setting it to 0 for a character it refuses; that is why
  // typed is not const.
  ModCommon::DigitKeyPress(typed);
  if (typed == 0) return true;
  // "123" with one digit selected takes another digit, with none selected it would reach 4 and the
  // key is swallowed. Backspace is exempt, so a longer count from the calculator can still be
  // shortened.
  if (typed != ModCommon::KeyBackspace && LengthAfter(txtAttachment, 1) > kAttachmentTyped) return true;
  return false;
}

void frmBillSimple::AttachmentFocus(const QFocusEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // The filter sees FocusIn before the box does, and the box may then select its text. The timer
    // places the caret at the end afterwards, and is dropped if the box is destroyed first.
    QTimer::singleShot(0, txtAttachment, [box = txtAttachment] { box->end(false); });
    return;
  }
  // attachmentChecking_ keeps a focus change that happens during ValidateNumber from starting a
  // second check inside the first.
  if (attachmentChecking_ || !ModLeaveChecks::IsLeaving(txtAttachment, event)) return;
  attachmentChecking_ = true;
  const bool number = ModCommon::ValidateNumber(txtAttachment->text());
  attachmentChecking_ = false;
  if (!number) {
    // The text stays as typed, so the user can correct it in place; the pattern is applied just to
    // a text that passed.
    ModLeaveChecks::TakeFocusBack(txtAttachment);
    return;
  }
  txtAttachment->setText(ModCommon::FormatNumberBox(txtAttachment->text(), kAttachmentPattern));
}
