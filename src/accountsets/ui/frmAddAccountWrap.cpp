/*
 * Builds the two-page dialog over the open set's stored parameters and saves back only the profit
 * method and the company's facts. The constructor builds both pages with defaults, lets LoadRow
 * overwrite them from the stored row, and only then selects the first page. The tab bar is the
 * single page switch: the buttons change its index, and its signal runs SelectPage, which turns
 * the stack and enables the page shown. Finish reads the company boxes through Entered, has them
 * checked, saves, refreshes any loaded home page and accepts.
 */
#include "accountsets/ui/frmAddAccountWrap.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "accountsets/WrapParameters.h"
#include "accountsets/ui/WrapInfoForm.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "platform/Clock.h"

namespace {

// Makes a named line edit limited to maxLength characters. With digitsOnly the pattern also
// matches empty text, so such a box can be left blank; whether blank is acceptable is decided
// later by CheckCompany.
QLineEdit* AddAccountWrapBox(QWidget* parent, const char* name, int maxLength, bool digitsOnly = false) {
  auto* box = Paper::Named(new QLineEdit(parent), name);
  // The validator holds back typing only. Text put in by setText, as LoadRow does, is not refused
  // by it.
  if (digitsOnly) {
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
  }
  ModCommon::LimitTyping(box, maxLength);
  return box;
}

QComboBox* List(QWidget* parent, const char* name, const QStringList& items) {
  auto* list = Paper::Named(new QComboBox(parent), name);
  list->addItems(items);
  list->setCurrentIndex(0);
  return list;
}

// Selects a stored position, falling back to the first entry when it is absent or outside the
// list. With the three taxpayer kinds, 2 selects the last one, while 3, -1 or no value selects
// entry 0. The has-value test comes first, so an empty optional is never dereferenced.
void SetPosition(QComboBox* list, const std::optional<int>& position) {
  list->setCurrentIndex(position && *position >= 0 && *position < list->count() ? *position : 0);
}

}  // namespace

frmAddAccountWrap::frmAddAccountWrap(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAddAccountWrap"));
  setWindowTitle(QStringLiteral("修改账套信息"));
  ModCommon::MakeFixedDialog(this);
  PaintDialog(this);

  TabStrip1 = Paper::Named(new QTabBar(this), "TabStrip1");
  TabStrip1->addTab(QStringLiteral("账套参数设置"));
  TabStrip1->addTab(QStringLiteral("企业信息设置"));
  TabStrip1->setTabData(0, QStringLiteral("ztcssz"));
  TabStrip1->setTabData(1, QStringLiteral("qyxxsz"));
  pages_ = new QStackedWidget(this);
  picZTCSSZ = Paper::Named(new QWidget(pages_), "picZTCSSZ");
  picQYXXSZ = Paper::Named(new QWidget(pages_), "picQYXXSZ");
  pages_->addWidget(picZTCSSZ);
  pages_->addWidget(picQYXXSZ);
  // Both pages must exist before SelectPage runs, because it touches cmdBack on the second page
  // and ComboIndustry on the first.
  BuildPageOne(picZTCSSZ);
  BuildPageTwo(picQYXXSZ);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabStrip1);
  layout->addWidget(pages_);
  // Connected after the tabs are added: adding the first tab already changes the current index,
  // and SelectPage would then run against pages that are not built yet.
  connect(TabStrip1, &QTabBar::currentChanged, this, &frmAddAccountWrap::SelectPage);
  ModDialogKeys::Install(this, [this] { reject(); });

  LoadRow();
  // The tab bar already stands at index 0, so no signal will come; the direct call sets the
  // starting state with page two and cmdBack disabled.
  SelectPage(0);
}

// Creates the page's controls with default values, which stay in place when LoadRow finds no row,
// then lays them out and locks all the inputs but one.
void frmAddAccountWrap::BuildPageOne(QWidget* page) {
  auto* grid = new QGridLayout(page);
  txtWrapName = AddAccountWrapBox(page, "txtWrapName", 19);
  // Setting the cleaned text runs this handler again from inside itself; the comparison stops the
  // repeat once cleaning changes nothing. The caret goes to the end after every change, without
  // selecting.
  connect(txtWrapName, &QLineEdit::textChanged, this, [this](const QString& text) {
    QString clean = text;
    ModCommon::CleanFileName(clean);
    if (clean != text) txtWrapName->setText(clean);
    txtWrapName->end(false);
  });
  txtAccLen = AddAccountWrapBox(page, "txtAccLen", 9);
  auto* note = Paper::Named(new QLabel(QStringLiteral("科目级长设置说明：系统将根据财政部颁布的《小企业会计制度》和贵公司的规模预设一级到三级的"
                                               "会计科目，科目级长前三位必须设置为：422。"),
                                page),
                     "Label9");
  note->setWordWrap(true);
  note->setForegroundRole(QPalette::Highlight);
  ComboKJZD = List(page, "ComboKJZD", {QStringLiteral("企业会计制度")});
  ComboQYGM = List(page, "ComboQYGM", WrapInfoForm::Sizes());
  ComboBillType = List(page, "ComboBillType", WrapInfoForm::BillTypes());
  // The position in this list is the stored value: 0 is 账结法 and 1 is 表结法. Reordering the entries
  // would change the meaning of sets already saved.
  ComboIndustry = List(page, "ComboIndustry", {QStringLiteral("账结法"), QStringLiteral("表结法")});
  ComboBWBCode = List(page, "ComboBWBCode", {QStringLiteral("RMB"), QStringLiteral("USD"), QStringLiteral("GBP"), QStringLiteral("JPY")});
  // Editable so that LoadRow can show a stored code that is not among the four entries.
  ComboBWBCode->setEditable(true);
  txtBWBName = AddAccountWrapBox(page, "txtBWBName", 50);
  txtBWBName->setText(QStringLiteral("人民币"));
  txtKJND = AddAccountWrapBox(page, "txtKJND", 4);
  DTPickerZTQYRQ = Paper::Named(new QDateEdit(page), "DTPickerZTQYRQ");
  DTPickerZTQYRQ->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  // The clock is read once, so year and month belong to the same day. On 2024-05-17 the defaults
  // are 2024-05-01 for the start date and 2024 for the year.
  const QDate today = Platform::Today();
  DTPickerZTQYRQ->setDate(QDate(today.year(), today.month(), 1));
  txtKJND->setText(QString::number(today.year()));
  txtAccLen->setText(QStringLiteral("422"));

  int row = 0;
  // Puts one caption and field on the next grid row, with an optional widget in the third column.
  // It advances the shared row counter, so the order of the calls is the order on the page, and
  // rows added directly must advance the counter too.
  auto add = [&](const QString& caption, QWidget* field, QWidget* after = nullptr) {
    grid->addWidget(new QLabel(caption, page), row, 0);
    grid->addWidget(field, row, 1);
    if (after) grid->addWidget(after, row, 2);
    ++row;
  };
  add(QStringLiteral("账套名称："), txtWrapName);
  add(QStringLiteral("科目级长："), txtAccLen, new QLabel(QStringLiteral("（格式：如422）"), page));
  grid->addWidget(note, row++, 0, 1, 3);
  add(QStringLiteral("会计制度："), ComboKJZD);
  add(QStringLiteral("企业规模："), ComboQYGM);
  add(QStringLiteral("凭证类型："), ComboBillType);
  add(QStringLiteral("行业类型："), ComboIndustry);
  auto* currency = new QGroupBox(QStringLiteral("本位币"), page);
  auto* currencyGrid = new QGridLayout(currency);
  currencyGrid->addWidget(new QLabel(QStringLiteral("编号："), currency), 0, 0);
  currencyGrid->addWidget(ComboBWBCode, 0, 1);
  currencyGrid->addWidget(new QLabel(QStringLiteral("名称："), currency), 0, 2);
  currencyGrid->addWidget(txtBWBName, 0, 3);
  grid->addWidget(currency, row++, 0, 1, 3);
  auto* year = new QGroupBox(QStringLiteral("会计年度"), page);
  auto* yearGrid = new QGridLayout(year);
  yearGrid->addWidget(new QLabel(QStringLiteral("会计年度："), year), 0, 0);
  yearGrid->addWidget(txtKJND, 0, 1);
  yearGrid->addWidget(new QLabel(QStringLiteral("账套启用日期："), year), 0, 2);
  yearGrid->addWidget(DTPickerZTQYRQ, 0, 3);
  // The fields of the two groups share the width, so the date and the code are not squeezed.
  for (QGridLayout* group : {currencyGrid, yearGrid}) {
    group->setColumnStretch(1, 1);
    group->setColumnStretch(3, 1);
  }
  grid->addWidget(year, row++, 0, 1, 3);

  auto* next = Paper::Named(new QPushButton(QStringLiteral("下一步(&N)"), page), "cmdNext");
  auto* cancel = Paper::Named(new QPushButton(QStringLiteral("取消(ESC)"), page), "cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(next);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, row, 0, 1, 3);
  // QDialog makes its push buttons auto-default, which would let Enter press one of them; this
  // turns that off.
  for (QPushButton* button : {next, cancel}) button->setAutoDefault(false);
  // Only the tab index is changed here; the tab bar's signal then runs SelectPage, so a click on
  // the tab and this button take the same path.
  connect(next, &QPushButton::clicked, this, [this] { TabStrip1->setCurrentIndex(1); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // ComboIndustry is left out on purpose: it is the one input here that Finish saves. A control
  // disabled by itself stays disabled when SelectPage enables the whole page again, so the lock
  // holds across page changes.
  for (QWidget* fixed : std::initializer_list<QWidget*>{txtWrapName, txtAccLen, ComboKJZD, ComboQYGM, ComboBillType,
                                                        ComboBWBCode, txtBWBName, txtKJND, DTPickerZTQYRQ}) {
    fixed->setEnabled(false);
  }
}

// Lays out the company's facts two to a row. Account, tax number and post code accept typed digits
// only; the post code is limited to 6 characters, the other boxes to 50.
void frmAddAccountWrap::BuildPageTwo(QWidget* page) {
  auto* grid = new QGridLayout(page);
  txtCmpName = AddAccountWrapBox(page, "txtCmpName", 50);
  txtCmpFRDB = AddAccountWrapBox(page, "txtCmpFRDB", 50);
  txtCmpKHYH = AddAccountWrapBox(page, "txtCmpKHYH", 50);
  txtCmpZH = AddAccountWrapBox(page, "txtCmpZH", 50, true);
  comboCmpNSXZ = List(page, "comboCmpNSXZ",
                      {QStringLiteral("一般纳税人"), QStringLiteral("小规模纳税人"), QStringLiteral("其他纳税人")});
  txtCmpSH = AddAccountWrapBox(page, "txtCmpSH", 50, true);
  txtCmpTel = AddAccountWrapBox(page, "txtCmpTel", 50);
  txtCmpFax = AddAccountWrapBox(page, "txtCmpFax", 50);
  txtCmpYZBM = AddAccountWrapBox(page, "txtCmpYZBM", 6, true);
  txtCmpAdress = AddAccountWrapBox(page, "txtCmpAdress", 50);
  txtCmpMail1 = AddAccountWrapBox(page, "txtCmpMail1", 50);
  txtCmpMail2 = AddAccountWrapBox(page, "txtCmpMail2", 50);
  const std::pair<const char*, QWidget*> fields[] = {
      {"企业名称：", txtCmpName}, {"法人代表：", txtCmpFRDB},       {"开户银行：", txtCmpKHYH}, {"账    号：", txtCmpZH},
      {"纳税性质：", comboCmpNSXZ}, {"税    号：", txtCmpSH},       {"电    话：", txtCmpTel},  {"传    真：", txtCmpFax},
      {"邮政编码：", txtCmpYZBM}, {"企业地址：", txtCmpAdress},     {"电子信箱1：", txtCmpMail1}, {"电子信箱2：", txtCmpMail2},
  };
  grid->setHorizontalSpacing(10);  // keeps a field apart from the caption after it
  int i = 0;
  for (const auto& [caption, field] : fields) {
    // Each field takes a caption column and an input column, two fields to a row. Field 5, the tax
    // number, goes to row 5 / 2 = 2, with its caption in column 2 and its box in column 3.
    grid->addWidget(new QLabel(QString::fromUtf8(caption), page), i / 2, (i % 2) * 2);
    grid->addWidget(field, i / 2, (i % 2) * 2 + 1);
    ++i;
  }
  cmdBack = Paper::Named(new QPushButton(QStringLiteral("上一步(&P)"), page), "cmdBack");
  auto* finish = Paper::Named(new QPushButton(QStringLiteral("完成(&O)"), page), "cmdFinish");
  auto* exit = Paper::Named(new QPushButton(QStringLiteral("取消(&C)"), page), "cmdExit");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {cmdBack, finish, exit}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  // The fields stay together at the top; the page's spare height goes above the buttons.
  const int spare = (i + 1) / 2;
  // Adding one before halving rounds an odd count up. Twelve fields fill rows 0 to 5, so spare is
  // 13 / 2 = 6 and the buttons go to row 7.
  grid->setRowStretch(spare, 1);
  grid->addLayout(buttons, spare + 1, 0, 1, 4);
  connect(cmdBack, &QPushButton::clicked, this, [this] { TabStrip1->setCurrentIndex(0); });
  connect(finish, &QPushButton::clicked, this, &frmAddAccountWrap::Finish);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the stored row into both pages. Blank texts and an invalid date on the first page leave
// the default standing, whereas the company boxes take whatever is stored, blank or not.
void frmAddAccountWrap::LoadRow() {
  const auto row = ModWrapParameters::Read();
  if (!row) return;  // every control keeps its default
  txtWrapName->setText(row->wrapName);
  if (!row->accLen.isEmpty()) {
    txtAccLen->setText(ModWrapParameters::AccLenDigits(row->accLen));
    // A zero only brings up a message; loading goes on and the box keeps the value, which cannot
    // be edited here.
    if (txtAccLen->text().contains(QLatin1Char('0'))) {
      ModCommon::MsgBox(QStringLiteral("科目级长不能包含0。"), Msg::OKOnly + Msg::Exclamation, QStringLiteral("错误提示"));
    }
  }
  SetPosition(ComboKJZD, row->kjzd);
  SetPosition(ComboQYGM, row->qygm);
  SetPosition(ComboBillType, row->billType);
  // Without a stored code the default RMB and 人民币 stay, even if a name is stored. With one, the
  // name looked up from the code goes in first and a stored name then replaces it.
  if (!row->bwbCode.isEmpty()) {
    ComboBWBCode->setEditText(row->bwbCode.left(50));
    txtBWBName->setText(ModWrapParameters::CurrencyName(row->bwbCode));
    if (!row->bwbName.isEmpty()) txtBWBName->setText(row->bwbName);
  }
  if (!row->kjnd.isEmpty()) txtKJND->setText(row->kjnd);
  if (row->startDate.isValid()) DTPickerZTQYRQ->setDate(row->startDate);
  // The stored profit method belongs in ComboIndustry, the same list Finish reads it back from.
  SetPosition(ComboIndustry, row->profitMethod);
  const ModWrapParameters::Company& c = row->company;
  txtCmpName->setText(c.name);
  txtCmpFRDB->setText(c.legalPerson);
  txtCmpKHYH->setText(c.bank);
  txtCmpZH->setText(c.account);
  SetPosition(comboCmpNSXZ, c.taxpayerKind);
  txtCmpSH->setText(c.taxNumber);
  txtCmpTel->setText(c.phone);
  txtCmpFax->setText(c.fax);
  txtCmpYZBM->setText(c.postCode);
  txtCmpAdress->setText(c.address);
  txtCmpMail1->setText(c.mail1);
  txtCmpMail2->setText(c.mail2);
}

// Gathers the company's facts as they stand in the boxes, without trimming. The check and the save
// both call it, so they see the same fields; a new company field has to be added here and in
// LoadRow alike.
ModWrapParameters::Company frmAddAccountWrap::Entered() const {
  ModWrapParameters::Company c;
  c.name = txtCmpName->text();
  c.legalPerson = txtCmpFRDB->text();
  c.bank = txtCmpKHYH->text();
  c.account = txtCmpZH->text();
  c.taxpayerKind = comboCmpNSXZ->currentIndex();
  c.taxNumber = txtCmpSH->text();
  c.phone = txtCmpTel->text();
  c.fax = txtCmpFax->text();
  c.postCode = txtCmpYZBM->text();
  c.address = txtCmpAdress->text();
  c.mail1 = txtCmpMail1->text();
  c.mail2 = txtCmpMail2->text();
  return c;
}

// Returns true in every case. Its effect is to enable cmdBack, which SelectPage disables whenever
// the first page is shown.
bool frmAddAccountWrap::CheckPageOneData() {
  cmdBack->setEnabled(true);
  return true;
}

// Has CheckCompany judge the entries and puts the focus on the field it names. Only one field is
// reported at a time, so several wrong entries are met one after another on repeated attempts.
bool frmAddAccountWrap::CheckPageTwoData() {
  const ModWrapParameters::Company c = Entered();
  using F = ModWrapParameters::Field;
  const F failed = ModWrapParameters::CheckCompany(c);
  QLineEdit* focus = nullptr;
  switch (failed) {
    case F::None: return true;
    case F::Name: focus = txtCmpName; break;
    case F::LegalPerson: focus = txtCmpFRDB; break;
    case F::Bank: focus = txtCmpKHYH; break;
    case F::Account: focus = txtCmpZH; break;
    case F::TaxNumber: focus = txtCmpSH; break;
    case F::Phone: focus = txtCmpTel; break;
    case F::Fax: focus = txtCmpFax; break;
    case F::PostCode: focus = txtCmpYZBM; break;
    case F::Address: focus = txtCmpAdress; break;
    case F::Mail1: focus = txtCmpMail1; break;
  }
  // The box can take the focus only while page two is enabled, which is why Finish moves to that
  // tab before checking.
  if (focus) focus->setFocus();
  return false;
}

// Brings the stack, the enabled state and the focus in line with the tab index. It runs from the
// tab bar's signal and once from the constructor.
void frmAddAccountWrap::SelectPage(int index) {
  if (index == 1 && !CheckPageOneData()) return;
  if (index == 0) cmdBack->setEnabled(false);
  pages_->setCurrentIndex(index);
  // The hidden page is disabled so that its controls cannot be reached. Enabling must come before
  // setFocus, because a disabled widget does not take the focus.
  picZTCSSZ->setEnabled(index == 0);
  picQYXXSZ->setEnabled(index == 1);
  if (index == 1) {
    txtCmpName->setFocus();
  } else {
    ComboIndustry->setFocus();
  }
}

// Checks, saves, refreshes and closes, in that order. Each failing step returns early, so home
// pages are told to refresh only after a save that succeeded.
void frmAddAccountWrap::Finish() {
  // The signal runs SelectPage before this call returns, so page two is already enabled when the
  // check wants to focus a box.
  if (TabStrip1->currentIndex() != 1) TabStrip1->setCurrentIndex(1);
  if (!CheckPageTwoData()) return;
  // A save that did not go through keeps the dialog and what was typed.
  if (!ModWrapParameters::Save(ComboIndustry->currentIndex(), Entered())) return;
  for (QWidget* window : ModWindows::LoadedWindows()) {
    // The home page is found by object name and called by method name, so this file does not
    // depend on its class. Renaming either one, or dropping Q_INVOKABLE from RefreshData, would
    // break the call without a compile error.
    if (window->objectName() == QLatin1String("frmAccountWrapInfo")) QMetaObject::invokeMethod(window, "RefreshData");
  }
  accept();
}
