/*
 * Fills a new account set with a year of random but repeatable vouchers, and checks, closes and
 * fingerprints such a year. Generate runs one Builder from creating the set to posting it, and
 * later steps pick from the lists that earlier ones fill. Vouchers travel as Line and Voucher in
 * whole cents until Store turns them into rows. The makers share one random stream, so a draw
 * added, dropped or moved changes the data after it. CheckYear, CloseEveryMonth and
 * VoucherChecksum need no Builder: they work on whatever set the shared Database connection has
 * open.
 */
#include "tools/YearGenerator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <map>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/TemplateFiles.h"
#include "accountsets/WrapCreation.h"
#include "vouchers/Posting.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "data/Recordset.h"
#include "data/User.h"
#include "masterdata/ClsClerk.h"
#include "masterdata/ClsProject.h"
#include "masterdata/ModClerk.h"
#include "masterdata/ModCustomer.h"
#include "masterdata/ModDepartment.h"
#include "masterdata/ModProject.h"
#include "masterdata/ModRate.h"
#include "masterdata/clsCustomer.h"
#include "masterdata/clsDepartment.h"
#include "opening/EndInitialisation.h"
#include "opening/OpeningChart.h"
#include "opening/OpeningRollUp.h"
#include "periodend/MonthClose.h"
#include "periodend/ProfitLoss.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "tools/BookInvariants.h"
#include "tools/SeededRng.h"
#include "vouchers/BillReview.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"

namespace YearGenerator {
namespace {

using Rng = SeededRng;

// The generator answers the program's questions as the accountant who keeps the books would: yes
// to each, and it keeps what it was told so that a refusal can say why.
class Accountant : public Platform::Prompter {
 public:
  // The prompter before this one is remembered first and put back by the destructor, so nested
  // instances must end in reverse order. Copying is deleted because the installed pointer is to
  // this very object.
  Accountant() : previous_(Platform::CurrentPrompter()) { Platform::InstallPrompter(this); }
  ~Accountant() override { Platform::InstallPrompter(previous_); }
  Accountant(const Accountant&) = delete;
  Accountant& operator=(const Accountant&) = delete;

  // Any question with a Yes button gets Yes, everything else gets OK. No text is shown to anybody;
  // it is only collected for Told.
  int Show(const QString& text, int style, const QString&) override {
    told_ << text;
    const int buttons = Msg::ButtonsOf(style);
    return buttons == Msg::YesNo || buttons == Msg::YesNoCancel ? Msg::Yes : Msg::OK;
  }
  QString Told() const { return told_.join(QStringLiteral(" / ")); }

 private:
  Platform::Prompter* previous_;
  QStringList told_;
};

// The same rate stands as the whole number 68346 over 10000 in AddOpeningBalances and
// ForeignReceipt, where amounts are kept in cents. Change all three together, or the base amounts
// no longer agree with the rate on file and on the item rows.
constexpr double kUsdRate = 6.8346;
const QString kEnterer = QStringLiteral("制单员");
const QString kReviewer = QStringLiteral("审核员");
const QString kSupervisor = QStringLiteral("主管");

// Each step runs as the role that may run it: the supervisor makes the set and posts, the enterer
// enters, the reviewer reviews.
void LogOn(const QString& id, const QString& name, int role) {
  ClsUser user;
  user.UserID = id;
  user.UserName = name;
  user.UserAuth = role;
  ModCommon::SetCurrentUser(user);
}
// Has the form of an eleventh bank account, since Code("1002", 11) gives the same string. The
// number of ordinary bank accounts must therefore stay at ten or below.
const QString kUsdBank = QStringLiteral("100211");

// Pads the number to two digits: parent 1002 and n 1 give 100201. A number above 99 would lengthen
// the code and no longer fit the six digits that AddAccounts takes for level 2.
QString Code(const QString& parent, int n) { return parent + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
// The width is a minimum: prefix XS, number 7 and width 6 give XS000007, while a number with more
// digits is written whole.
QString Id(const QString& prefix, int n, int width) {
  return prefix + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// One line in cents, before it becomes a voucher line and its item.
struct Line {
  QString explanation{};
  QString account{};
  qint64 debit = 0;
  qint64 credit = 0;
  qint64 currencyDebit = 0;  // cents of USD
  qint64 currencyCredit = 0;
  double quantityDebit = 0;
  double quantityCredit = 0;
  QString department{};
  QString clerk{};
  QString project{};
  QString customer{};
  QString businessNo{};
};

// Each maker returns its lines already balanced to the cent, because the balancing line is a sum
// of the same whole numbers. Nothing downstream evens out a difference.
struct Voucher {
  QDate date;
  qint16 type = 0;
  std::vector<Line> lines;
};

// An open receivable or payable, settled later by its business number.
struct OpenItem {
  // The amount is the gross figure including tax, so settling it clears the whole item. Items wait
  // in the order they were drawn and are taken from the front.
  QString account, customer, businessNo;
  qint64 amount = 0;
};

// Good for one run: the business counter, the open items and the picked-from lists only grow or
// drain and are never reset. Every Pick needs a list that is not empty, so the sizes in the
// options must give at least one entry of each kind.
class Builder {
 public:
  Builder(const Options& options) : options_(options), rng_(options.seed) {}

  Result Run();

 private:
  bool CreateSet(QString* error);
  bool AddAccounts();
  bool AddMasterData();
  bool AddOpeningBalances(QString* error);
  std::vector<Voucher> Month(int month, int lines);
  Voucher Next(int month);
  QDate WorkingDay(int month);
  // Scheme 0 has a single voucher type, 4, whatever the maker asks for. Otherwise the maker's own
  // type stands: 1 for receipts, 2 for payments and claims, 3 for sales, purchases and the wage
  // accrual.
  qint16 Type(int scheme1Type) const { return options_.scheme == 0 ? qint16(4) : qint16(scheme1Type); }
  bool Store(std::vector<Voucher>& vouchers, qint32* nextId, Result* result);
  bool ReviewAndPost(QString* error);

  Voucher Sale(int month);
  Voucher Purchase(int month);
  Voucher Settlement(int month, bool receipt);
  Voucher Payroll(int month, bool paid);
  Voucher Claim(int month);
  Voucher ProjectCost(int month);
  Voucher CashDrawn(int month);
  Voucher BankFee(int month);
  Voucher ForeignReceipt(int month);

  QString Bank() { return Code(QStringLiteral("1002"), static_cast<int>(rng_.Between(1, options_.sizes.bankAccounts))); }
  // Takes its bounds in yuan but draws in cents, so Amount(20, 3000) can give anything from 20.00
  // to 3,000.00, fractions of a yuan included.
  qint64 Amount(qint64 loYuan, qint64 hiYuan) { return rng_.Between(loYuan * 100, hiYuan * 100); }

  Options options_;
  Rng rng_;
  std::vector<QString> departments_, clerks_, customers_, suppliers_, leafProjects_, expenseAccounts_;
  std::deque<OpenItem> receivables_, payables_;
  // One counter for sales, purchases and foreign receipts alike, so a number is not reused under
  // another prefix: XS000001 may be followed by CG000002.
  int business_ = 0;
};

// Stops at the first step that fails and leaves ok unset with the reason in error. What was
// written before that point stays in the set, as each step commits by itself.
Result Builder::Run() {
  Result result;
  if (!CreateSet(&result.error)) return result;
  if (!AddAccounts() || !AddMasterData()) {
    result.error = QStringLiteral("the chart or master data could not be written: ") + Database::LastError();
    return result;
  }
  if (!AddOpeningBalances(&result.error)) return result;
  // A busier end of quarter and year, as a real company's.
  static constexpr std::array<int, 12> weights{7, 7, 9, 8, 8, 9, 8, 8, 9, 8, 8, 11};
  // The weights add up to 100, so 1,000 lines give January 70. December takes what is left instead
  // of its weight, which absorbs the rounding, the overshoot of earlier months and, after a later
  // start, the share of the months that were skipped.
  const int total = std::max(options_.lines, 12);
  qint32 nextId = 1;
  int placed = 0;
  for (int month = options_.startMonth; month <= 12; ++month) {
    const int share = month == 12 ? total - placed : total * weights[static_cast<size_t>(month - 1)] / 100;
    std::vector<Voucher> vouchers = Month(month, share);
    // Counts what was really made, not the share asked for, since a month ends on a whole voucher
    // and usually runs past its share.
    for (const Voucher& v : vouchers) placed += static_cast<int>(v.lines.size());
    if (!Store(vouchers, &nextId, &result)) {
      result.error = QStringLiteral("the vouchers of month %1 could not be stored: ").arg(month) + Database::LastError();
      return result;
    }
  }
  if (!ReviewAndPost(&result.error)) return result;
  result.ok = true;
  return result;
}

bool Builder::CreateSet(QString* error) {
  // The set is created "before" its first month; review and posting come after the year.
  Platform::SetClock([year = options_.year] { return QDateTime(QDate(year - 1, 12, 31), QTime(9, 0)); });
  QString why;
  if (!ProgramFolder::Prepare(&why) || !ModTemplateFiles::Prepare()) {
    *error = QStringLiteral("the program folder could not be prepared: ") + why;
    return false;
  }
  // The set is created under the supervisor, and the role drops to the enterer once the set is
  // open, before any account or voucher is written.
  LogOn(QStringLiteral("4"), kSupervisor, ClsUser::Supervisor);
  ModCreateWrap::Entries e;
  e.name = options_.setName;
  e.startDate = QDate(options_.year, options_.startMonth, 1);
  e.billType = options_.scheme;
  e.qygm = 1;
  e.industryName = QStringLiteral("商品流通企业");
  e.areaText = QStringLiteral("东城区");
  e.areaCode = QStringLiteral("110101");
  e.currencyCode = QStringLiteral("RMB");
  e.currencyName = QStringLiteral("人民币");
  if (ModCreateWrap::CreateWrap(e) != ModCreateWrap::Outcome::Created) {
    *error = QStringLiteral("the set could not be created in ") + ProgramFolder::Path();
    return false;
  }
  // Everything after this goes through the one shared connection, so it has to be moved to the new
  // set's year before the chart is touched. The current set and the user are then put in line with
  // it.
  Database::CloseConnection();
  if (!Database::OpenWrap(options_.setName, options_.year)) {
    *error = QStringLiteral("the new set could not be opened");
    return false;
  }
  ModCommon::SetCurrentWrap(ClsWrap(options_.setName, options_.year));
  LogOn(QStringLiteral("2"), kEnterer, ClsUser::Enterer);
  return true;
}

// Collects all inserts and updates and runs them as one batch, so the chart gets either all of the
// new accounts or none. The codes built here must match those the voucher makers build with the
// same Code calls and the same sizes.
bool Builder::AddAccounts() {
  std::vector<DbStatement> statements;
  // The first four flag characters switch on the party, the department, the clerk and the project,
  // in that order; 00100 makes an account kept by clerk. A line on such an account has to carry
  // the matching item. A unit, when given, also turns the quantity check on.
  const auto add = [&](const QString& code, const QString& name, int side, const QString& flags, bool items = false,
                       const QString& unit = QString(), const QString& currency = QStringLiteral("RMB")) {
    ClsAccount a;
    a.SetAccountCode(code);
    a.SetAccountName(name);
    a.SetAccountLevel(code.size() == 6 ? 2 : 3);
    a.SetAccountType(DbValue(static_cast<int>(code.at(0).digitValue())));
    a.SetDebitCredit(side);
    a.SetFZHS(flags);
    a.SetAccountWLHS(items);
    a.SetUnit(unit);
    a.SetIsQuantityCheck(unit.isEmpty() ? 0 : 1);
    a.SetCurrencyType(DbValue(currency));
    a.SetRateType(currency == QLatin1String("RMB") ? 3 : 1);
    statements.push_back(ModAccount::InsertAccountStatement(a));
  };
  for (int i = 1; i <= options_.sizes.bankAccounts; ++i) add(Code(QStringLiteral("1002"), i), QStringLiteral("工商银行%1").arg(i), 1, QStringLiteral("00000"));
  add(kUsdBank, QStringLiteral("中国银行美元户"), 1, QStringLiteral("00000"), false, QString(), QStringLiteral("USD"));
  for (int i = 1; i <= options_.sizes.receivables; ++i) add(Code(QStringLiteral("1131"), i), QStringLiteral("应收区域%1").arg(i), 1, QStringLiteral("10000"), true);
  for (int i = 1; i <= options_.sizes.payables; ++i) add(Code(QStringLiteral("2121"), i), QStringLiteral("应付区域%1").arg(i), 2, QStringLiteral("10000"), true);
  for (int i = 1; i <= options_.sizes.claims; ++i) add(Code(QStringLiteral("1133"), i), QStringLiteral("备用金%1").arg(i), 1, QStringLiteral("00100"));
  for (int i = 1; i <= options_.sizes.stock; ++i) add(Code(QStringLiteral("1243"), i), QStringLiteral("商品%1").arg(i), 1, QStringLiteral("00000"), false, QStringLiteral("件"));
  for (int i = 1; i <= options_.sizes.salesLines; ++i) {
    add(Code(QStringLiteral("5101"), 20 + i), QStringLiteral("产品线%1收入").arg(i), 2, QStringLiteral("00000"));
    add(Code(QStringLiteral("5401"), i), QStringLiteral("产品线%1成本").arg(i), 1, QStringLiteral("00000"));
  }
  for (int i = 1; i <= options_.sizes.projectAccounts; ++i) add(Code(QStringLiteral("1603"), i), QStringLiteral("工程%1").arg(i), 1, QStringLiteral("00010"));
  // The administrative expenses carry the department.
  for (int i = 1; i <= 8; ++i) {
    const QString code = Code(QStringLiteral("5502"), i);
    // These eight accounts are read from the chart as it stands, because the batch has not run
    // yet. They must come with the chart the set was created from; one that is missing ends the
    // step. Claim later draws from the list built here.
    std::optional<ClsAccount> a = ModAccount::GetAccount(code);
    if (!a) return false;
    a->SetFZHS(QStringLiteral("01000"));
    statements.push_back(ModAccount::UpdateAccountStatement(*a));
    expenseAccounts_.push_back(code);
  }
  return Database::ExecuteBatch(statements);
}

// All master data goes in as one transaction. The ok flag ends every loop at the first insert that
// fails, and the rollback then takes back what the earlier loops wrote.
bool Builder::AddMasterData() {
  DbConnection& db = Database::Connection();
  if (!db.Begin()) return false;
  bool ok = true;
  for (int i = 1; i <= options_.sizes.departments && ok; ++i) {
    clsDepartment d;
    d.SetDepartmentID(Id(QStringLiteral("D"), i, 2));
    d.SetDepartmentName(QStringLiteral("部门%1").arg(i));
    ok = ModDepartment::InsertDepartment(d);
    departments_.push_back(d.DepartmentID());
  }
  for (int i = 1; i <= options_.sizes.clerks && ok; ++i) {
    ClsClerk c;
    c.SetClerkID(Id(QStringLiteral("E"), i, 3));
    c.SetClerkName(QStringLiteral("职员%1").arg(i));
    ok = ModClerk::InsertClerk(c) > 0;
    clerks_.push_back(c.ClerkID());
  }
  for (int i = 1; i <= options_.sizes.parties && ok; ++i) {
    // Customers, suppliers and others in the ratio 5:4:1.
    const int kind = i % 10 < 5 ? 1 : (i % 10 < 9 ? 2 : 3);
    clsCustomer c;
    c.SetCustomerID(Id(QStringLiteral("K"), i, 4));
    c.SetCustomerType(QString::number(kind));
    c.SetCustomerName(QStringLiteral("往来单位%1").arg(i));
    ok = ModCustomer::InsertCustomer(c);
    (kind == 2 ? suppliers_ : customers_).push_back(c.CustomerID());
  }
  // 4 projects, 16 below them, 40 below those.
  const auto project = [&](const QString& id, int layer, const QString& parent) {
    ClsProject p;
    p.SetProjectID(id);
    p.SetProjectName(QStringLiteral("项目") + id);
    p.SetProjectLayer(layer);
    p.SetParentId(parent);
    return ModProject::InsertProject(p) > 0;
  };
  std::vector<QString> middle;
  // Ids grow by two digits per level: P01 has P0101 to P0104 below it. Sixteen middle projects
  // come out of this, which the next loop relies on.
  for (int i = 1; i <= 4 && ok; ++i) {
    const QString top = Id(QStringLiteral("P"), i, 2);
    ok = project(top, 1, QStringLiteral("0"));
    for (int j = 1; j <= 4 && ok; ++j) {
      middle.push_back(Id(top, j, 2));
      ok = project(middle.back(), 2, top);
    }
  }
  // Deals the leaves out in rounds of 16. The first goes to P0101 as P010101, the seventeenth to
  // P0101 again as P010102, and the last, i = 39, to P0204 as P020403. The first eight middle
  // projects end up with three leaves and the others with two.
  for (int i = 0; i < 40 && ok; ++i) {
    const QString& parent = middle[static_cast<size_t>(i % 16)];
    leafProjects_.push_back(Id(parent, i / 16 + 1, 2));
    ok = project(leafProjects_.back(), 3, parent);
  }
  // The rates are dated 1 January even when the books start later in the year, so every voucher
  // date has a rate on or before it.
  const QDate start(options_.year, 1, 1);
  ok = ok && ModRate::InsertRate(QStringLiteral("USD"), QStringLiteral("美元"), start, kUsdRate) > 0 &&
       ModRate::InsertRate(QStringLiteral("HKD"), QStringLiteral("港币"), start, 0.8815) > 0;
  if (!ok) {
    db.Rollback();
    return false;
  }
  return db.Commit();
}

// Builds the opening figures in cents, adds what moved before a later start, and hands the rows
// over in yuan to the program's own end of initialisation. The accounts of AddAccounts must
// already be stored, because the chart is read back to learn each account's side.
bool Builder::AddOpeningBalances(QString* error) {
  // Assets on the debit side, balanced by paid-in capital; every balance a whole cent.
  std::vector<std::pair<QString, qint64>> debits;
  debits.emplace_back(QStringLiteral("1001"), Amount(20000, 50000));
  for (int i = 1; i <= options_.sizes.bankAccounts; ++i) debits.emplace_back(Code(QStringLiteral("1002"), i), Amount(500000, 3000000));
  // 100,000 dollars in cents, which at the rate gives 68,346,000 cents, or 683,460.00 yuan, with
  // nothing lost in the division.
  const qint64 usd = qint64{100000} * 100;
  debits.emplace_back(kUsdBank, usd * 68346 / 10000);
  for (int i = 1; i <= options_.sizes.stock; ++i) debits.emplace_back(Code(QStringLiteral("1243"), i), Amount(10000, 90000));
  debits.emplace_back(QStringLiteral("1501"), Amount(2000000, 5000000));
  // The sum is taken before capital joins the list, so capital equals everything on the debit
  // side. From here on the list also holds this one credit balance, as a plain positive amount;
  // the account's side in the chart decides where it is placed.
  qint64 total = 0;
  for (const auto& [code, cents] : debits) total += cents;
  debits.emplace_back(QStringLiteral("3101"), total);

  // Typed into the opening sheets as the accountant would: each balance on its account's side,
  // the year's opening equal to it where nothing moved before the start.
  const auto chart = Opening::ReadChart();
  if (!chart) {
    *error = QStringLiteral("the chart could not be read: ") + Database::LastError();
    return false;
  }
  const auto place = [](bool debitSide, qint64 cents) {
    return Opening::PlaceBySide(debitSide, cents / 100.0, 0, 0, cents / 100.0);
  };
  // What the months before a later start moved, as (debit, credit) in cents: sales into the first
  // bank account and their cost out of it, each profit-and-loss account carried to 3131 month by
  // month, so that it opens with nothing and 3131 with the profit.
  std::map<QString, std::pair<qint64, qint64>> before;
  if (options_.startMonth > 1) {
    // For a start in April, three months of sales. With sales of 300,000 and cost of 210,000, the
    // first bank account opens 90,000 higher and 3131 opens with a profit of 90,000, so the
    // openings still balance.
    const qint64 sales = Amount(100000, 400000) * (options_.startMonth - 1);
    const qint64 cost = sales * 7 / 10;
    const QString sold = Code(QStringLiteral("5101"), 21);
    const QString costed = Code(QStringLiteral("5401"), 1);
    before[Code(QStringLiteral("1002"), 1)] = {sales, cost};
    before[sold] = {sales, sales};
    before[costed] = {cost, cost};
    before[QStringLiteral("3131")] = {cost, sales};
  }
  // The year's openings in the order they are typed, then what only moved before the start.
  std::vector<std::pair<QString, qint64>> rows = debits;
  for (const auto& [code, moved] : before) {
    // The first bank account already has a row with its year opening, so only accounts without one
    // are added, at zero. A second row for the same code would enter it twice.
    if (std::none_of(debits.begin(), debits.end(), [&code](const auto& d) { return d.first == code; })) rows.emplace_back(code, 0);
  }
  Opening::SummariseRequest sheet;
  for (const auto& [code, yearOpening] : rows) {
    const int at = Opening::FindAccount(*chart, code);
    if (at < 0) {
      *error = QStringLiteral("the chart has no account ") + code;
      return false;
    }
    const bool debitSide = (*chart)[size_t(at)].debitSide;
    const auto found = before.find(code);
    const auto [debit, credit] = found == before.end() ? std::pair<qint64, qint64>{0, 0} : found->second;
    // The movement counts for or against the balance by side. A credit account with 210,000 debit
    // and 300,000 credit grows by 90,000, while one with equal movements keeps its year opening.
    const qint64 opening = yearOpening + (debitSide ? debit - credit : credit - debit);
    // Only the dollar account gets a foreign figure. It is placed with no movement, since the
    // movements before the start never touch that account.
    sheet.sheetRows.push_back({code, Opening::PlaceBySide(debitSide, yearOpening / 100.0, debit / 100.0, credit / 100.0, opening / 100.0),
                               code == kUsdBank ? std::optional(place(debitSide, usd)) : std::nullopt, std::nullopt});
  }
  // The sheet's summarise rolls every parent up, and the end of initialisation judges the rolled
  // rows and starts the set.
  Accountant accountant;
  Opening::EndInitHooks hooks;
  // The hook keeps a reference to the sheet, which therefore has to stay alive and unchanged until
  // EndInitialisation returns.
  hooks.commitOpeningWindow = [&sheet] { return Opening::Summarise(sheet) == Opening::SummariseResult::Done; };
  if (Opening::EndInitialisation(hooks) != Opening::EndOutcome::Started) {
    *error = QStringLiteral("the initialisation could not be ended: ") + accountant.Told();
    return false;
  }
  return true;
}

// Draws days of the month until one falls on Monday to Friday; public holidays are not considered.
// The number of draws used varies with the calendar, so another year shifts the random stream even
// with the same seed.
QDate Builder::WorkingDay(int month) {
  const QDate first(options_.year, month, 1);
  for (;;) {
    const QDate d = first.addDays(rng_.Between(0, first.daysInMonth() - 1));
    if (d.dayOfWeek() <= 5) return d;
  }
}

// Adds vouchers until the wanted number of lines is reached, never cutting one short. The two wage
// vouchers are made even if the share is smaller than they are or already used up, so no month is
// empty.
std::vector<Voucher> Builder::Month(int month, int lines) {
  std::vector<Voucher> vouchers;
  int made = 0;
  // Wages accrued and paid once a month whatever the size.
  vouchers.push_back(Payroll(month, false));
  vouchers.push_back(Payroll(month, true));
  for (const Voucher& v : vouchers) made += static_cast<int>(v.lines.size());
  while (made < lines) {
    vouchers.push_back(Next(month));
    made += static_cast<int>(vouchers.back().lines.size());
  }
  // Must be stable: vouchers of the same day keep the order they were drawn in, and with it their
  // numbers and ids. An unstable sort could order them differently from one library to another.
  std::stable_sort(vouchers.begin(), vouchers.end(), [](const Voucher& a, const Voucher& b) { return a.date < b.date; });
  return vouchers;
}

// Shares in percent: sales 30, purchases 20, receipts 11, payments 9, claims 12, project costs 6,
// cash drawn 4, bank fees 5, foreign receipts 3. The limits are running totals, so changing one
// share moves all the limits after it.
Voucher Builder::Next(int month) {
  const qint64 draw = rng_.Between(1, 100);
  if (draw <= 30) return Sale(month);
  if (draw <= 50) return Purchase(month);
  if (draw <= 61) return Settlement(month, true);
  if (draw <= 70) return Settlement(month, false);
  if (draw <= 82) return Claim(month);
  if (draw <= 88) return ProjectCost(month);
  if (draw <= 92) return CashDrawn(month);
  if (draw <= 97) return BankFee(month);
  return ForeignReceipt(month);
}

// Debits the receivable with net plus tax and credits revenue and tax. The item is queued with its
// account, customer and number so that a later Settlement can clear exactly this debt.
Voucher Builder::Sale(int month) {
  Voucher v{WorkingDay(month), Type(3), {}};
  const QString customer = rng_.Pick(customers_);
  const QString account = Code(QStringLiteral("1131"), static_cast<int>(rng_.Between(1, options_.sizes.receivables)));
  const QString no = Id(QStringLiteral("XS"), ++business_, 6);
  const QString text = QStringLiteral("销售商品 ") + no;
  qint64 net = 0;
  const int products = static_cast<int>(rng_.Between(1, 4));
  // Revenue lines are held back because the receivable goes first on the voucher but needs the
  // total of all of them.
  std::vector<Line> revenue;
  for (int i = 0; i < products; ++i) {
    const qint64 amount = Amount(500, 50000);
    net += amount;
    revenue.push_back({.explanation = text, .account = Code(QStringLiteral("5101"), 20 + static_cast<int>(rng_.Between(1, options_.sizes.salesLines))),
                       .credit = amount});
  }
  // Tax of 17 percent, rounded half up in whole cents: a net of 50,003 gives 8,500.51, which
  // becomes 8,501.
  const qint64 vat = (net * 17 + 50) / 100;
  v.lines.push_back({.explanation = text, .account = account, .debit = net + vat, .customer = customer, .businessNo = no});
  for (Line& l : revenue) v.lines.push_back(std::move(l));
  v.lines.push_back({.explanation = text, .account = QStringLiteral("21710105"), .credit = vat});
  receivables_.push_back({account, customer, no, net + vat});
  return v;
}

Voucher Builder::Purchase(int month) {
  Voucher v{WorkingDay(month), Type(3), {}};
  const QString supplier = rng_.Pick(suppliers_);
  const QString account = Code(QStringLiteral("2121"), static_cast<int>(rng_.Between(1, options_.sizes.payables)));
  const QString no = Id(QStringLiteral("CG"), ++business_, 6);
  const QString text = QStringLiteral("采购商品 ") + no;
  qint64 net = 0;
  const int products = static_cast<int>(rng_.Between(1, 4));
  for (int i = 0; i < products; ++i) {
    const qint64 quantity = rng_.Between(1, 200);
    // A whole quantity times a price of 10.00 to 200.00 in cents, so the unit price Store works
    // out divides evenly: 50 pieces at 1,250 cents make 625.00 yuan, and that over 50 is 12.50
    // again.
    const qint64 amount = quantity * rng_.Between(1000, 20000);
    net += amount;
    v.lines.push_back({.explanation = text, .account = Code(QStringLiteral("1243"), static_cast<int>(rng_.Between(1, options_.sizes.stock))),
                       .debit = amount, .quantityDebit = static_cast<double>(quantity)});
  }
  const qint64 vat = (net * 17 + 50) / 100;
  v.lines.push_back({.explanation = text, .account = QStringLiteral("21710101"), .debit = vat});
  v.lines.push_back({.explanation = text, .account = account, .credit = net + vat, .customer = supplier, .businessNo = no});
  payables_.push_back({account, supplier, no, net + vat});
  return v;
}

// Clears one to three of the oldest open items in full, whoever they belong to, against one bank
// line. Each line repeats the account, the party and the business number of the item it settles,
// which is what ties the two together.
Voucher Builder::Settlement(int month, bool receipt) {
  std::deque<OpenItem>& open = receipt ? receivables_ : payables_;
  // With nothing open yet, as at the start of the year, cash is drawn instead, so the caller still
  // gets a voucher with lines and its loop moves on.
  if (open.empty()) return CashDrawn(month);
  Voucher v{WorkingDay(month), Type(receipt ? 1 : 2), {}};
  const QString bank = Bank();
  const int items = static_cast<int>(std::min<qint64>(rng_.Between(1, 3), static_cast<qint64>(open.size())));
  qint64 total = 0;
  for (int i = 0; i < items; ++i) {
    const OpenItem item = open.front();
    open.pop_front();
    total += item.amount;
    const QString text = (receipt ? QStringLiteral("收回货款 ") : QStringLiteral("支付货款 ")) + item.businessNo;
    Line l{.explanation = text, .account = item.account, .customer = item.customer, .businessNo = item.businessNo};
    (receipt ? l.credit : l.debit) = item.amount;
    v.lines.push_back(std::move(l));
  }
  Line b{.explanation = receipt ? QStringLiteral("收回货款") : QStringLiteral("支付货款"), .account = bank};
  (receipt ? b.debit : b.credit) = total;
  // Keeps debits ahead of credits: the bank line leads a receipt and closes a payment.
  v.lines.insert(receipt ? v.lines.begin() : v.lines.end(), std::move(b));
  return v;
}

// Accrues wages by department, or pays them from a bank account, depending on the flag. Capping
// the count at the number of departments also keeps the index into the list within range.
Voucher Builder::Payroll(int month, bool paid) {
  Voucher v{WorkingDay(month), Type(paid ? 2 : 3), {}};
  // One line per department where there are fewer.
  const int count = std::min(static_cast<int>(rng_.Between(9, 19)), static_cast<int>(departments_.size()));
  qint64 total = 0;
  const QString text = paid ? QStringLiteral("发放%1月工资").arg(month) : QStringLiteral("计提%1月工资").arg(month);
  for (int i = 0; i < count; ++i) {
    const qint64 amount = Amount(20000, 90000);
    total += amount;
    if (paid) {
      v.lines.push_back({.explanation = text, .account = QStringLiteral("2151"), .debit = amount});
    } else {
      v.lines.push_back({.explanation = text, .account = QStringLiteral("550201"), .debit = amount,
                         .department = departments_[static_cast<size_t>(i)]});
    }
  }
  if (paid) {
    // What was paid is a fresh draw: the accrual and the payment need not match to the cent.
    v.lines.push_back({.explanation = text, .account = Bank(), .credit = total});
  } else {
    v.lines.push_back({.explanation = text, .account = QStringLiteral("2151"), .credit = total});
  }
  return v;
}

// Up to four expense lines, each with its own account and department, against a single credit.
// Members in braces are evaluated in order, so the account is drawn before the department with
// every compiler.
Voucher Builder::Claim(int month) {
  Voucher v{WorkingDay(month), Type(2), {}};
  const QString clerk = rng_.Pick(clerks_);
  const QString text = QStringLiteral("报销费用 ") + clerk;
  const int count = static_cast<int>(rng_.Between(1, 4));
  qint64 total = 0;
  for (int i = 0; i < count; ++i) {
    const qint64 amount = Amount(20, 3000);
    total += amount;
    v.lines.push_back({.explanation = text, .account = rng_.Pick(expenseAccounts_), .debit = amount,
                       .department = rng_.Pick(departments_)});
  }
  // Against the clerk's advance or in cash.
  if (rng_.Chance(50)) {
    v.lines.push_back({.explanation = text, .account = Code(QStringLiteral("1133"), static_cast<int>(rng_.Between(1, options_.sizes.claims))),
                       .credit = total, .clerk = clerk});
  } else {
    v.lines.push_back({.explanation = text, .account = QStringLiteral("1001"), .credit = total});
  }
  return v;
}

// Only projects of the lowest level are charged. Each line draws its own account and project, and
// one bank line pays for all of them.
Voucher Builder::ProjectCost(int month) {
  Voucher v{WorkingDay(month), Type(2), {}};
  const QString text = QStringLiteral("工程支出");
  const int count = static_cast<int>(rng_.Between(1, 3));
  qint64 total = 0;
  for (int i = 0; i < count; ++i) {
    const qint64 amount = Amount(1000, 80000);
    total += amount;
    v.lines.push_back({.explanation = text, .account = Code(QStringLiteral("1603"), static_cast<int>(rng_.Between(1, options_.sizes.projectAccounts))),
                       .debit = amount, .project = rng_.Pick(leafProjects_)});
  }
  v.lines.push_back({.explanation = text, .account = Bank(), .credit = total});
  return v;
}

Voucher Builder::CashDrawn(int month) {
  Voucher v{WorkingDay(month), Type(2), {}};
  // The factor makes whole yuan of a draw in cents: 537 cents become 53,700, so between 100.00 and
  // 2,000.00 yuan are drawn.
  const qint64 amount = Amount(1, 20) * 100;
  v.lines.push_back({.explanation = QStringLiteral("提取现金"), .account = QStringLiteral("1001"), .debit = amount});
  v.lines.push_back({.explanation = QStringLiteral("提取现金"), .account = Bank(), .credit = amount});
  return v;
}

Voucher Builder::BankFee(int month) {
  Voucher v{WorkingDay(month), Type(2), {}};
  // Drawn in cents directly, not through Amount, which gives fees from 5.00 to 200.00 yuan.
  const qint64 amount = rng_.Between(500, 20000);
  v.lines.push_back({.explanation = QStringLiteral("银行手续费"), .account = QStringLiteral("550303"), .debit = amount});
  v.lines.push_back({.explanation = QStringLiteral("银行手续费"), .account = Bank(), .credit = amount});
  return v;
}

// Carries dollars on the bank line only; the receivable is credited in base currency. The receipt
// has a business number of its own and neither clears nor joins the queue of open items.
Voucher Builder::ForeignReceipt(int month) {
  Voucher v{WorkingDay(month), Type(1), {}};
  const qint64 usd = Amount(1000, 20000);
  // Rounded half up to the cent: 1,234.56 dollars make 8,437.7238 yuan, stored as 8,437.72. Both
  // lines use this one figure, so they balance.
  const qint64 base = (usd * 68346 + 5000) / 10000;
  const QString customer = rng_.Pick(customers_);
  const QString text = QStringLiteral("收外币货款");
  v.lines.push_back({.explanation = text, .account = kUsdBank, .debit = base, .currencyDebit = usd});
  v.lines.push_back({.explanation = text, .account = Code(QStringLiteral("1131"), static_cast<int>(rng_.Between(1, options_.sizes.receivables))),
                     .credit = base, .customer = customer, .businessNo = Id(QStringLiteral("WB"), ++business_, 6)});
  return v;
}

// Turns one month into voucher rows and, for every line, an item row in TBL_Business. Expects the
// vouchers sorted by date, as numbers and ids are given in the order of the list. The counts in
// the result grow before the batch runs, so after a failure they include vouchers that were not
// stored.
bool Builder::Store(std::vector<Voucher>& vouchers, qint32* nextId, Result* result) {
  // Numbers run per type within the month, in date order; ids run across the year.
  std::map<qint16, qint32> numbers;
  std::vector<ClsBillMaster> bills;
  std::vector<DbStatement> items;
  // The placeholders are filled by position, so the parameters below must follow this column list.
  // The status is the fixed 0 just before the last one.
  const QString itemSql = QStringLiteral(
      "INSERT INTO TBL_Business (DTL_MasterId, DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount, "
      "DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_Rate, DTL_QuantityDebit, DTL_QuantityCredit, DTL_UnitPrice, "
      "DTL_ProjectID, DTL_CustomerID, DTL_DepartmentID, DTL_ClerkID, DTL_No, DTL_Date, DTL_Status, DTL_BillNoType) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
  for (const Voucher& v : vouchers) {
    ClsBillMaster bill;
    bill.MasterId = (*nextId)++;
    bill.BillType = v.type;
    // A type not met yet starts from zero, so its first voucher of the month is number 1. The map
    // is local, which is what restarts the numbers every month.
    bill.no = ++numbers[v.type];
    bill.EnterDate = v.date;
    bill.Enter = kEnterer;
    bill.Attachment = static_cast<qint16>(rng_.Between(0, 3));
    for (const Line& l : v.lines) {
      auto d = std::make_shared<ClsBillDetail>();
      d->SetMasterId(bill.MasterId);
      d->SetExplanation(l.explanation);
      d->SetAccountCode(l.account);
      d->SetDebitAmount(l.debit / 100.0);
      d->SetCreditAmount(l.credit / 100.0);
      d->SetCurrencyDebit(l.currencyDebit / 100.0);
      d->SetCurrencyCredit(l.currencyCredit / 100.0);
      d->SetQuantityDebit(l.quantityDebit);
      d->SetQuantityCredit(l.quantityCredit);
      d->SetDepartmentID(l.department);
      d->SetClerkID(l.clerk);
      d->SetProjectID(l.project);
      d->SetCustomerID(l.customer);
      bill.AddBillDetail(d);
      // Rate and unit price stay null on lines without a foreign amount or a quantity; for the
      // price this also avoids dividing by zero. A line fills only one side, so adding debit and
      // credit picks out the one in use.
      const bool foreign = l.currencyDebit != 0 || l.currencyCredit != 0;
      const double quantity = l.quantityDebit + l.quantityCredit;
      // The business number is written here and not on the voucher line. The last value joins type
      // and voucher id, so voucher 17 of type 3 is stored as 3:17.
      items.emplace_back(itemSql, DbParams{bill.MasterId, l.explanation, l.account, l.debit / 100.0, l.credit / 100.0,
                                           l.currencyDebit / 100.0, l.currencyCredit / 100.0,
                                           foreign ? DbValue(kUsdRate) : DbValue::Null(), l.quantityDebit,
                                           l.quantityCredit,
                                           quantity != 0 ? DbValue((l.debit + l.credit) / 100.0 / quantity) : DbValue::Null(),
                                           l.project, l.customer, l.department, l.clerk, l.businessNo, v.date,
                                           QString::number(v.type) + QLatin1Char(':') + QString::number(bill.MasterId)});
      ++result->lines;
    }
    bills.push_back(std::move(bill));
    ++result->vouchers;
  }
  // A month's vouchers and their current-account items go in together or not at all.
  std::vector<DbStatement> batch;
  for (const ClsBillMaster& bill : bills) {
    std::vector<DbStatement> statements = ModBill::InsertBillStatements(bill);
    std::move(statements.begin(), statements.end(), std::back_inserter(batch));
  }
  std::move(items.begin(), items.end(), std::back_inserter(batch));
  return Database::ExecuteBatch(batch);
}

// Reviews all vouchers first and posts them afterwards, period by period. It covers the whole
// table, so it runs once, after the last month is stored.
bool Builder::ReviewAndPost(QString* error) {
  ClsUser reviewer;
  reviewer.UserID = QStringLiteral("3");
  reviewer.UserName = kReviewer;
  reviewer.UserAuth = ClsUser::Reviewer;
  const auto ids = Database::GetRecordset(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster ORDER BY VCH_MasterId"));
  if (!ids) {
    *error = Database::LastError();
    return false;
  }
  DbConnection& db = Database::Connection();
  // One transaction around all reviews: a single refusal rolls every one of them back and reports
  // the collected reasons.
  if (!db.Begin()) {
    *error = db.LastError();
    return false;
  }
  QString refusals;
  for (int r = 0; r < ids->RecordCount(); ++r) {
    if (!ModBill::CheckBill(static_cast<qint32>(ids->Value(r, 0).ToInt64()), reviewer, refusals)) {
      db.Rollback();
      *error = QStringLiteral("review failed: ") + refusals;
      return false;
    }
  }
  if (!db.Commit()) {
    *error = db.LastError();
    return false;
  }
  LogOn(QStringLiteral("4"), kSupervisor, ClsUser::Supervisor);
  // From 5 January of the next year the whole generated year lies in the past. The clock and the
  // supervisor's logon stay like this after Generate returns.
  Platform::SetClock([year = options_.year] { return QDateTime(QDate(year + 1, 1, 5), QTime(9, 0)); });
  // Runs from period 1 even when the books start later, so a period without vouchers must also
  // answer that all is posted. The first other answer ends the run, with the earlier periods left
  // posted.
  for (int period = 1; period <= 12; ++period) {
    const ModPosting::Result posted =
        ModPosting::PostPeriod(period, QString::number(options_.year), ModPosting::ClosedYear::PostTwelve);
    if (posted != ModPosting::Result::AllPosted) {
      *error = QStringLiteral("posting period %1 failed").arg(period);
      return false;
    }
  }
  return true;
}

// A query that fails comes back as a line of text, so CheckYear reports it as a fault and does not
// take it for an empty, passing result.
QStringList Column(const QString& sql) {
  QStringList values;
  const auto rows = Database::GetRecordset(sql);
  if (!rows) return {QStringLiteral("the check could not run: ") + Database::LastError()};
  for (int r = 0; r < rows->RecordCount(); ++r) values << rows->Value(r, 0).ToString();
  return values;
}

}  // namespace

// A new Builder for each call, so the random stream and the business numbers begin afresh and the
// seed alone sets where they start.
Result Generate(const Options& options) { return Builder(options).Run(); }

// An empty list means every check passed. Meant for a year that is already posted, since any
// voucher whose status is not 2 is reported.
QStringList CheckYear() {
  QStringList faults = BookInvariants::VouchersBalanced() + BookInvariants::NumbersInOrder();
  const auto add = [&](const QString& sql) { faults << Column(sql); };
  add(QStringLiteral("SELECT '凭证' || VCH_MasterId || ' 未过账' FROM TBL_BillMaster WHERE VCH_Status <> 2 "
                     "ORDER BY VCH_MasterId"));
  // Both tables name these columns alike, so one set of queries serves the voucher lines and the
  // item rows.
  for (const QString& table : {QStringLiteral("TBL_BillDetail"), QStringLiteral("TBL_Business")}) {
    const QString where = QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ");
    add(QStringLiteral("SELECT '") + table + QStringLiteral(" 凭证' || DTL_MasterId || ' 科目不存在或不是末级: ' || "
                       "DTL_AccountCode") + where +
        // The leaves once, not a search of the chart per line.
        QStringLiteral("DTL_AccountCode IS NULL OR DTL_AccountCode NOT IN (SELECT a.ACC_Code FROM TBL_Account a "
                       "WHERE NOT EXISTS (SELECT 1 FROM TBL_Account c WHERE c.ACC_Code > a.ACC_Code AND "
                       "substr(c.ACC_Code, 1, length(a.ACC_Code)) = a.ACC_Code)) ORDER BY DTL_DetailId"));
    const std::array<std::array<QString, 3>, 4> itemKinds{{
        {QStringLiteral("DTL_DepartmentID"), QStringLiteral("TBL_Department"), QStringLiteral("Dpt_Id")},
        {QStringLiteral("DTL_ClerkID"), QStringLiteral("TBL_Clerk"), QStringLiteral("CLK_Id")},
        {QStringLiteral("DTL_ProjectID"), QStringLiteral("TBL_Project"), QStringLiteral("PRJ_Id")},
        {QStringLiteral("DTL_CustomerID"), QStringLiteral("tbl_Customer"), QStringLiteral("CTM_Id")},
    }};
    // An item left null or empty is accepted; only an id that its own table does not know is a
    // fault. Whether the account requires an item is not looked at here.
    for (const auto& [column, items, key] : itemKinds) {
      add(QStringLiteral("SELECT '") + table + QStringLiteral(" 凭证' || DTL_MasterId || ' 项目不存在: ") + column +
          QStringLiteral(" = ' || ") + column + where + column + QStringLiteral(" IS NOT NULL AND ") + column +
          QStringLiteral(" <> '' AND NOT EXISTS (SELECT 1 FROM ") + items + QStringLiteral(" WHERE ") + key +
          QStringLiteral(" = ") + column + QStringLiteral(") ORDER BY DTL_DetailId"));
    }
  }
  faults << BookInvariants::ClosedMonths();
  return faults;
}

// Closes the twelve periods in order and returns an empty string on success. On failure it returns
// the reason at once, with the earlier periods already closed.
QString CloseEveryMonth() {
  Accountant accountant;
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  for (int range = 1; range <= 12; ++range) {
    if (set.GetCurrentRange(false) != range) return QStringLiteral("period %1 is not the one to close").arg(range);
    // The carry-forward has to come before the close, as it books into the period being closed. A
    // month with nothing to carry is no failure.
    const ModProfitLoss::Outcome carried = ModProfitLoss::Run({});
    if (carried != ModProfitLoss::Outcome::Saved && carried != ModProfitLoss::Outcome::NothingToCarry) {
      return QStringLiteral("the carry-forward of period %1 failed: ").arg(range) + accountant.Told();
    }
    if (MonthClose::Close(range).Status != MonthClose::Outcome::Done) {
      return QStringLiteral("period %1 could not be closed: ").arg(range) + accountant.Told();
    }
  }
  return QString();
}

// Hashes the three voucher tables row by row, so two runs can be compared by one string. Rows are
// ordered by id because the database promises no order otherwise, and since every column is read,
// a change to the table layout changes the result too.
QString VoucherChecksum() {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  const std::array<QString, 3> dumps{
      QStringLiteral("SELECT * FROM TBL_BillMaster ORDER BY VCH_MasterId"),
      QStringLiteral("SELECT * FROM TBL_BillDetail ORDER BY DTL_DetailId"),
      QStringLiteral("SELECT * FROM TBL_Business ORDER BY DTL_DetailId"),
  };
  for (const QString& sql : dumps) {
    const auto rows = Database::GetRecordset(sql);
    // An empty string marks a failed read and cannot be mistaken for a checksum, which has 64
    // characters.
    if (!rows) return QString();
    for (int r = 0; r < rows->RecordCount(); ++r) {
      QStringList fields;
      for (int f = 0; f < rows->FieldCount(); ++f) {
        const DbValue v = rows->Value(r, f);
        // Null is written differently from an empty text, so that a change from one to the other
        // alters the checksum. Tabs, line ends and the mark after each table keep neighbouring
        // values and tables apart.
        fields << (v.IsNull() ? QStringLiteral("\\N") : v.ToString());
      }
      hash.addData(fields.join(QLatin1Char('\t')).toUtf8());
      hash.addData(QByteArrayView("\n"));
    }
    hash.addData(QByteArrayView("--\n"));
  }
  return QString::fromLatin1(hash.result().toHex());
}

}  // namespace YearGenerator
