/*
 * Creates and changes accounts of the chart in a modal dialog. Open sets the mode and the starting
 * code, and Fill loads the fields from them. Signals keep the fields in step: the code picks the
 * category, the category the balance side, and the currency the exchange option. Save gathers the
 * fields with Entry and hands them to ModAccountEntry::SaveEntry; a refusal moves the focus, while
 * success goes on to AfterSave, which closes the dialog and refreshes the windows that show the
 * chart.
 */
#include "accounts/ui/frmAccountantEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "accounts/AccountCode.h"
#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accounts/ui/frmAccountSelect.h"
#include "accounts/ui/frmAccountantInfo.h"
#include "accounts/ui/AccountWidgets.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/ui/WrapInfoForm.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"

frmAccountantEdit::frmAccountantEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAccountantEdit"));
  setWindowTitle(QStringLiteral("新增会计科目"));
  ModCommon::MakeFixedDialog(this);
  PaintDialog(this);

  // The level lengths feed both the hint beside the code box and its typing limit; lengths 4, 2
  // and 2 show as （4-2-2）.
  const std::vector<int> lengths = ModAccount::LevelLengths();
  QStringList parts;
  for (int n : lengths) parts << QString::number(n);

  txtCode = new QLineEdit(this);
  txtCode->setObjectName(QStringLiteral("txtCode"));
  txtCode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtCode));
  // The limit is the code length at the deepest level, and at least 1 even if that length comes
  // out as 0.
  ModCommon::LimitTyping(txtCode, std::max(1, ModAccount::CodeLengthAtLevel(lengths, static_cast<int>(lengths.size()))));
  Label7 = new QLabel(QStringLiteral("（") + parts.join(QLatin1Char('-')) + QStringLiteral("）"), this);
  Label7->setObjectName(QStringLiteral("Label7"));
  txtName = new AccountTextEdit(this);
  txtName->setObjectName(QStringLiteral("txtName"));
  ModCommon::LimitTyping(txtName, 20);
  cmbType = new QComboBox(this);
  cmbType->setObjectName(QStringLiteral("cmbType"));
  for (const QString& category : ModAccount::CategoryNames()) cmbType->addItem(category);
  cmbBz = new QComboBox(this);
  cmbBz->setObjectName(QStringLiteral("cmbBz"));

  auto* fraWBHS = new QGroupBox(QStringLiteral("外币核算"), this);
  auto* wbhsLayout = new QHBoxLayout(fraWBHS);
  wbhsLayout->addWidget(new QLabel(QStringLiteral("进行外币核算："), fraWBHS));
  auto* wbhsGroup = new QButtonGroup(this);
  // The array index plus one is the rate type: 1 日结, 2 月结, 3 不进行外币核算. Fill and Entry both convert
  // with this offset, so the order must stay.
  const QString wbhsCaptions[3] = {QStringLiteral("日结"), QStringLiteral("月结"), QStringLiteral("不进行外币核算")};
  for (int i = 0; i < 3; ++i) {
    optAcc_WBHS[i] = new QRadioButton(wbhsCaptions[i], fraWBHS);
    optAcc_WBHS[i]->setObjectName(QStringLiteral("optAcc_WBHS%1").arg(i + 1));
    wbhsGroup->addButton(optAcc_WBHS[i], i + 1);
    wbhsLayout->addWidget(optAcc_WBHS[i]);
  }
  optAcc_WBHS[2]->setChecked(true);

  auto* fraJD = new QGroupBox(QStringLiteral("余额方向"), this);
  auto* jdLayout = new QHBoxLayout(fraJD);
  auto* jdGroup = new QButtonGroup(this);
  // Index 0 is side 1 (借方) and index 1 is side 2 (贷方), as Entry and OnCategoryChanged assume.
  const QString jdCaptions[2] = {QStringLiteral("借方"), QStringLiteral("贷方")};
  for (int i = 0; i < 2; ++i) {
    optAcc_JD[i] = new QRadioButton(jdCaptions[i], fraJD);
    optAcc_JD[i]->setObjectName(QStringLiteral("optAcc_JD%1").arg(i + 1));
    jdGroup->addButton(optAcc_JD[i], i + 1);
    jdLayout->addWidget(optAcc_JD[i]);
  }
  optAcc_JD[0]->setChecked(true);

  auto* fraQuantity = new QGroupBox(QStringLiteral("数量核算"), this);
  auto* qLayout = new QHBoxLayout(fraQuantity);
  chk_Quantity = new QCheckBox(QStringLiteral("数量核算"), fraQuantity);
  chk_Quantity->setObjectName(QStringLiteral("chk_Quantity"));
  Label5 = new QLabel(QStringLiteral("计量单位"), fraQuantity);
  Label5->setObjectName(QStringLiteral("Label5"));
  txtUnit = new AccountTextEdit(fraQuantity);
  txtUnit->setObjectName(QStringLiteral("txtUnit"));
  ModCommon::LimitTyping(txtUnit, 10);
  qLayout->addWidget(chk_Quantity);
  qLayout->addWidget(Label5);
  qLayout->addWidget(txtUnit);

  auto* fraAux = new QGroupBox(QStringLiteral("辅助核算"), this);
  auto* auxLayout = new QHBoxLayout(fraAux);
  // Takes the member pointer by reference, so a call both creates the box and stores it in the
  // class.
  const auto check = [&](QCheckBox*& box, const char* name, const QString& caption, QWidget* owner) {
    box = new QCheckBox(caption, owner);
    box->setObjectName(QString::fromLatin1(name));
  };
  check(chkUnit, "chkUnit", QStringLiteral("往来"), fraAux);
  check(chkDepartment, "chkDepartment", QStringLiteral("部门"), fraAux);
  check(chkEmployee, "chkEmployee", QStringLiteral("职员"), fraAux);
  check(chkProject, "chkProject", QStringLiteral("项目"), fraAux);
  for (QCheckBox* box : {chkUnit, chkDepartment, chkEmployee, chkProject}) auxLayout->addWidget(box);
  check(chkHS, "chkHS", QStringLiteral("往来业务核算"), this);

  cmdSave = new QPushButton(QStringLiteral("保存(F3)"), this);
  cmdSave->setObjectName(QStringLiteral("cmdSave"));
  cmdCancel = new QPushButton(QStringLiteral("取消(ESC)"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // Keeps QDialog from pressing a button on Enter, which keyPressEvent uses to move to the next
  // field.
  for (QPushButton* b : {cmdSave, cmdCancel}) b->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("科目编号："), this), 0, 0);
  grid->addWidget(txtCode, 0, 1);
  grid->addWidget(Label7, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("科目名称："), this), 1, 0);
  grid->addWidget(txtName, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("科目类别："), this), 2, 0);
  grid->addWidget(cmbType, 2, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("指定币种："), this), 3, 0);
  grid->addWidget(cmbBz, 3, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  for (QWidget* w : std::initializer_list<QWidget*>{fraWBHS, fraJD, fraQuantity, fraAux, chkHS}) layout->addWidget(w);
  layout->addLayout(buttons);
  // Matches the unchecked 数量核算 box, because toggled is not emitted for the initial state.
  txtUnit->setEnabled(false);
  Label5->setEnabled(false);

  // The currencies of the set.
  for (const ModAccountEntry::Currency& currency : ModAccountEntry::Currencies()) {
    // Position i here belongs to item i of cmbBz; Fill and Entry translate between code and item
    // by that position, so the two must grow together.
    currencyCodes_ << currency.code;
    cmbBz->addItem(currency.name);
  }

  // Connected after the combo boxes are filled, so that adding their first items does not run the
  // handlers on a half-built form.
  connect(txtCode, &QLineEdit::textChanged, this, &frmAccountantEdit::OnCodeChanged);
  connect(cmbType, &QComboBox::currentIndexChanged, this, &frmAccountantEdit::OnCategoryChanged);
  connect(cmbBz, &QComboBox::currentIndexChanged, this, &frmAccountantEdit::OnCurrencyChanged);
  connect(chk_Quantity, &QCheckBox::toggled, this, &frmAccountantEdit::OnQuantityToggled);
  connect(cmdSave, &QPushButton::clicked, this, &frmAccountantEdit::Save);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  cmbType->setCurrentIndex(0);
  // Index 0 is already current once the items are added, so setCurrentIndex emits nothing and the
  // handler is called by hand. The same holds for the currency below.
  OnCategoryChanged(0);
  if (cmbBz->count() > 0) {
    cmbBz->setCurrentIndex(0);
    OnCurrencyChanged(0);
  }
}

// The search dialog is spared when it is this editor's parent: frmAccountSearch::New is then still
// running and goes on using its own widgets after Open returns.
frmAccountantEdit::~frmAccountantEdit() {
  // The search dialog lives as long as the editor that may have opened it.
  if (QWidget* search = ModWindows::FindLoaded(QStringLiteral("frmAccountSearch")); search && search != parent())
    ModWindows::Unload(search);
}

void frmAccountantEdit::SetGetCode(const QString& code) {
  getCode_ = code;
  Fill();
}

// In NEW and select mode loads just the starting code; in EDIT mode loads the whole account, or
// nothing if the lookup fails. The balance side is set at the end in all modes.
void frmAccountantEdit::Fill() {
  if (mode_ == QLatin1String("NEW") || mode_ == QLatin1String("select")) {
    txtCode->setText(getCode_);
    // Puts the cursor behind the starting code with nothing selected, so that typed digits extend
    // it.
    txtCode->end(false);
  } else if (mode_ == QLatin1String("EDIT")) {
    if (const std::optional<ClsAccount> a = ModAccount::GetAccount(getCode_)) {
      // Comes before the category, because OnCodeChanged may pick one from the code; the account's
      // own type, counted from 1, then replaces it.
      txtCode->setText(getCode_);
      txtName->setText(a->AccountName());
      cmbType->setCurrentIndex(a->AccountType() - 1);
      const int currency = static_cast<int>(currencyCodes_.indexOf(a->CurrencyType()));
      // A currency missing from the list leaves the present choice. The rate type has to follow
      // this line, since OnCurrencyChanged resets the exchange option.
      if (currency >= 0) cmbBz->setCurrentIndex(currency);
      // The range check keeps the array index within 0 to 2; another rate type leaves the option
      // that the currency chose.
      if (a->RateType() >= 1 && a->RateType() <= 3) optAcc_WBHS[a->RateType() - 1]->setChecked(true);
      chk_Quantity->setChecked(a->IsQuantityCheck());
      // setChecked emits toggled just on a change, so the call makes the unit box follow in either
      // case.
      OnQuantityToggled(a->IsQuantityCheck());
      txtUnit->setText(a->Unit());
      chkUnit->setChecked(a->IsCustomerCheck());
      chkDepartment->setChecked(a->IsDepartmentCheck());
      chkEmployee->setChecked(a->IsEmployeeCheck());
      chkProject->setChecked(a->IsProjectCheck());
      chkHS->setChecked(a->IsWLHS());
      // A flag that cannot be read keeps a built-in account's name and kind as they are.
      if (ModAccount::IsFixedAccount(getCode_).value_or(true)) {
        txtName->setEnabled(false);
        cmbType->setEnabled(false);
      }
    }
  }
  // The side of the starting account; 贷方 when there is none.
  const int side = ModAccount::GetAccountDirection(getCode_);
  // Comes last because the changes of code and category above set a default side through
  // OnCategoryChanged, which this replaces.
  optAcc_JD[side == 1 ? 0 : 1]->setChecked(true);
}

void frmAccountantEdit::OnCodeChanged(const QString& text) {
  const int category = ModAccountEntry::CategoryIndexOfCode(text);
  // A negative index leaves the chosen category alone. A new category goes on to OnCategoryChanged
  // and so resets the balance side as well.
  if (category >= 0) cmbType->setCurrentIndex(category);
}

void frmAccountantEdit::OnCategoryChanged(int index) {
  if (index < 0) return;
  // DefaultSide has to give 1 or 2, as the result less one indexes the two side options.
  optAcc_JD[ModAccountEntry::DefaultSide(index) - 1]->setChecked(true);
}

// The set's base currency, recognised by its name, locks the three exchange options on 不进行外币核算.
// Any other currency unlocks them and selects 月结.
void frmAccountantEdit::OnCurrencyChanged(int index) {
  if (index < 0) return;
  const bool base = cmbBz->itemText(index) == ModAccountWrap::AccountWrap().GetBWBName();
  for (QRadioButton* option : optAcc_WBHS) option->setEnabled(!base);
  optAcc_WBHS[base ? 2 : 1]->setChecked(true);
}

void frmAccountantEdit::OnQuantityToggled(bool on) {
  txtUnit->setEnabled(on);
  Label5->setEnabled(on);
}

// Reads the widgets as they stand: the code is not trimmed, and the unit is copied even while its
// box is disabled.
AccountEntry frmAccountantEdit::Entry() const {
  AccountEntry e;
  e.mode = mode_;
  e.code = txtCode->text();
  e.name = txtName->text();
  e.categoryIndex = cmbType->currentIndex();
  const int currency = cmbBz->currentIndex();
  // Without currencies the combo box has index -1, and the entry gets an empty currency code.
  e.currencyCode = currency >= 0 && currency < currencyCodes_.size() ? currencyCodes_.at(currency) : QString();
  e.rateType = 0;
  for (int i = 0; i < 3; ++i) {
    if (optAcc_WBHS[i]->isChecked()) e.rateType = i + 1;
  }
  // 0 stands for neither side chosen, just as rateType stays 0 when no option is checked.
  e.side = optAcc_JD[0]->isChecked() ? 1 : optAcc_JD[1]->isChecked() ? 2 : 0;
  e.quantity = chk_Quantity->isChecked();
  e.unit = txtUnit->text();
  // chkUnit is the 往来 box and fills customer; it has nothing to do with txtUnit, the unit of
  // measure.
  e.customer = chkUnit->isChecked();
  e.department = chkDepartment->isChecked();
  e.employee = chkEmployee->isChecked();
  e.project = chkProject->isChecked();
  e.currentAccount = chkHS->isChecked();
  return e;
}

void frmAccountantEdit::FocusOn(ModAccountEntry::Focus focus) {
  using Focus = ModAccountEntry::Focus;
  switch (focus) {
    case Focus::Code: txtCode->setFocus(); break;
    case Focus::Name: txtName->setFocus(); break;
    case Focus::NameIfEnabled:
      // Fill disables the name box for a built-in account, and the focus then stays where it is.
      if (txtName->isEnabled()) txtName->setFocus();
      break;
    case Focus::Unit: txtUnit->setFocus(); break;
    case Focus::None: break;
  }
}

void frmAccountantEdit::Save() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const AccountEntry entry = Entry();
  const ModAccountEntry::Save save = ModAccountEntry::SaveEntry(entry);
  // Restored before the result is examined, so none of the returns below leaves the wait cursor
  // on.
  QApplication::restoreOverrideCursor();
  // Refused and Declined both keep the editor open with its input; Refused also moves the focus to
  // the field that SaveEntry names.
  if (save.result == ModAccountEntry::SaveResult::Refused) {
    FocusOn(save.focus);
    return;
  }
  if (save.result == ModAccountEntry::SaveResult::Declined) return;
  if (save.result == ModAccountEntry::SaveResult::Saved) {
    // Makes ShowForm return the saved code instead of the starting one.
    saved_ = true;
    AfterSave(entry);
  }
  ModAccountWindows::NotifyOtherWindows();
}

void frmAccountantEdit::AfterSave(const AccountEntry& entry) {
  const QString code = entry.code.trimmed();
  // Tab 1 shows the whole chart, so category 2 is on tab 3, the reverse of the step in
  // frmAccountSelect::dataList.
  const int tab = entry.Category() + 1;
  // Hides the dialog, but exec() returns only after this method has ended, so the other windows
  // are refreshed before Open's caller goes on.
  accept();
  auto* chart = qobject_cast<frmAccountantInfo*>(ModWindows::FindLoaded(QStringLiteral("frmAccountantInfo")));
  if (mode_ == QLatin1String("select")) {
    if (auto* picker = qobject_cast<frmAccountSelect*>(ModWindows::FindLoaded(QStringLiteral("frmAccountSelect")))) {
      // The code has to be set before SelectTab, whose refill looks for it to reveal the new
      // account.
      picker->SetExpandedCode(code);
      picker->SelectTab(tab);
    }
    // The chart window may be open behind the picker and is refreshed too. A search dialog that
    // opened the editor updates itself from the code Open returns.
    if (chart) chart->RefreshData();
    return;
  }
  if (!chart) return;
  if (chart->IsTreeShown()) {
    // Just a new account is revealed; after an edit the chart keeps the expanded code it had.
    if (mode_ == QLatin1String("NEW")) chart->SetExpandedCode(code);
    chart->SelectTab(tab);
  } else {
    chart->BindDataGrid();
  }
}

// Gives back the starting code when nothing was saved, so a caller can compare the two, as
// frmAccountSearch::New does.
QString frmAccountantEdit::ShowForm() {
  saved_ = false;
  exec();
  return saved_ ? ModCommon::LastAccountCode() : getCode_;
}

QString frmAccountantEdit::Open(const QString& mode, const QString& code, const QString& caption, QWidget* parent) {
  frmAccountantEdit editor(parent);
  // The mode has to be set before SetGetCode, because Fill branches on it.
  editor.SetMode(mode);
  editor.setWindowTitle(caption);
  editor.SetGetCode(code);
  // The code identifies the account being edited, so it cannot be retyped in this mode.
  if (mode == QLatin1String("EDIT")) editor.txtCode->setEnabled(false);
  return editor.ShowForm();
}

// Enter moves to the next field as Tab does and never saves; saving takes F3 or the button.
void frmAccountantEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    case Qt::Key_F3: Save(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(event);
  }
}
