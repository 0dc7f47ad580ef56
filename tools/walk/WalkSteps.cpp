/*
 * Carries out one step of a random walk over an open account set, mostly through the same calls
 * the program's own screens end in, and reports what was done, how it ended, whether it counts as
 * a change and which faults a check found. RunStep turns an operation into a step; the steps draw
 * their choices from the one WalkRng and work on the set and year the Session holds open. Voucher
 * steps fill a sheet with text and hand it to EditorSave, while the compound steps (month's end,
 * year's end, another role, a kill) call the simpler ones in turn. Steps that replace or change
 * the open book close and reopen the session themselves, and the list of backups lets a later
 * restore be compared with what was backed up.
 */
#include "walk/WalkSteps.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "accounts/AccountSetup.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/SetIdentity.h"
#include "accountsets/WrapRecovery.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "vouchers/Posting.h"
#include "app/StartChecks.h"
#include "assets/Depreciation.h"
#include "auxiliary/Verification.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "data/Recordset.h"
#include "data/User.h"
#include "masterdata/ModRate.h"
#include "opening/OpeningPeriod.h"
#include "periodend/CloseProcedure.h"
#include "periodend/ProfitLoss.h"
#include "report/GridModel.h"
#include "support/KillAtStep.h"
#include "tools/AssetInvariants.h"
#include "statements/BalanceSheet.h"
#include "tools/BookInvariants.h"
#include "tools/LedgerInvariants.h"
#include "vouchers/BatchReview.h"
#include "vouchers/BillActions.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillResultGrid.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/EditorSave.h"
#include "vouchers/ModBillType.h"
#include "vouchers/VoucherSheet.h"
#include "walk/WalkCards.h"
#include "walk/WalkChart.h"
#include "walk/WalkEntries.h"
#include "walk/WalkFiles.h"
#include "walk/WalkSchemes.h"
#include "walk/WalkSet.h"

namespace Walk {

// Opens the set's file first and stops there if that fails, so a false return has prepared nothing
// and loaded no voucher types. The opened handler is in place before PrepareOpenedWrap runs.
bool Session::Open() {
  if (!ModAccountWrap::OpenWrap(ClsWrap(setName_, year_))) return false;
  // A function-local static is initialised once per process, so the handler is installed at the
  // first successful open and not again on the many reopenings of a walk.
  static const bool installed = [] {
    ModAccountSetup::InstallOpenedHandler();
    return true;
  }();
  (void)installed;
  ModAccountWrap::PrepareOpenedWrap();
  ModBillType::LoadBillTypes();
  return true;
}

void Session::Close() { ModAccountWrap::CloseWrap(); }

// Moves everything the session remembers by set name over to the new name. setName_ has to change
// last, because both loops recognise the entries to move by comparing them with the old name. The
// set of years is rebuilt, since elements of a std::set can't be altered in place.
void Session::Rename(const QString& name) {
  std::set<YearOf> apart;
  for (const YearOf& y : openingsApart) apart.insert({y.first == setName_ ? name : y.first, y.second});
  openingsApart = apart;
  for (Backup& b : backups)
    if (b.set == setName_) b.set = name;
  setName_ = name;
}

bool Session::IsOpen() const { return ModCommon::CurrentWrap() != nullptr && Database::Connection().IsOpen(); }

// The result can go past 12: callers here test for 1 to 12 before using it as a month, and YearEnd
// takes a value above 12 as the year being closed.
int CurrentPeriod() { return ModAccountWrap::AccountWrap().GetCurrentRange(false); }

ModCloseRules::Buttons Offered() { return ModCloseRules::ButtonsFor(CurrentPeriod(), Opening::FirstBookMonth()); }

// Nine times in ten a day of the current period, otherwise of a month drawn from the whole year;
// when the period is no calendar month the month is always drawn. The day offset stops at
// daysInMonth() - 1, so February 2009 gives 0 to 27 and the date stays inside the month.
QDate PlausibleDate(WalkRng& rng, int year) {
  const int period = CurrentPeriod();
  const int month = period >= 1 && period <= 12 && rng.Chance(90) ? period : static_cast<int>(rng.Between(1, 12));
  const QDate first(year, month, 1);
  return first.addDays(rng.Between(0, first.daysInMonth() - 1));
}

namespace {

ClsUser Reviewer() {
  ClsUser user;
  user.UserID = QStringLiteral("3");
  user.UserName = QStringLiteral("审核员");
  user.UserAuth = ClsUser::Reviewer;
  return user;
}

// Returns a copy of whoever is logged on, not a fixed supervisor: inside AsRole it is the enterer
// or the reviewer. Somebody must be logged on, since the pointer is followed unchecked.
ClsUser Supervisor() { return *ModCommon::CurrentUser(); }

// Gives the first column of every row. A query that fails yields an empty list just as one without
// rows does, so callers can't tell the two apart.
std::vector<qint64> Ids(const QString& sql, const DbParams& params = {}) {
  std::vector<qint64> ids;
  const auto rows = Database::GetRecordset(sql, params);
  for (int r = 0; rows && r < rows->RecordCount(); ++r) ids.push_back(rows->Value(r, 0).ToInt64());
  return ids;
}

// A voucher of the open year, or now and then one that is not there; mostly one of the state
// given (0 entered, 1 reviewed) when `state` is not -1 and one has it.
qint32 PickVoucher(WalkRng& rng, int state = -1) {
  // A wanted state is only a preference: one time in four it is ignored, and when no voucher has
  // it the draw goes on over all vouchers. Callers may therefore get a voucher the operation
  // should refuse.
  if (state >= 0 && rng.Chance(75)) {
    const std::vector<qint64> some =
        Ids(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster WHERE VCH_Status = ? ORDER BY VCH_MasterId"), {state});
    if (!some.empty()) return static_cast<qint32>(rng.Pick(some));
  }
  const std::vector<qint64> ids = Ids(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster ORDER BY VCH_MasterId"));
  // A year without vouchers also ends here, which keeps the index arithmetic below from running on
  // an empty list. Callers have to cope with an id that no voucher has.
  if (ids.empty() || rng.Chance(4)) return static_cast<qint32>(rng.Between(9000, 9999));
  // The latest vouchers more often: they are the ones the walk has made.
  if (rng.Chance(60)) return static_cast<qint32>(ids[ids.size() - 1 - static_cast<size_t>(rng.Between(0, std::min<qint64>(9, static_cast<qint64>(ids.size()) - 1)))]);
  // The remaining draws are even over all vouchers, so old ones still turn up.
  return static_cast<qint32>(rng.Pick(ids));
}

// The table is indexed by the enum's value, so its words must stay in the order of
// BillActions::Outcome; a value added there without a word here would read past the end. The other
// name tables in these steps work the same way.
QString Name(BillActions::Outcome o) {
  static const char* names[] = {"done", "cancelled", "refused", "failed", "nothing"};
  return QString::fromLatin1(names[static_cast<int>(o)]);
}

// Only Done counts as a change; a cancelled, refused or failed action is reported as having left
// the books alone.
StepResult Actioned(const QString& what, BillActions::Outcome o) {
  return {what, Name(o), o == BillActions::Outcome::Done, {}};
}

// ---- vouchers ------------------------------------------------------------------------------

// The kinds of line a plausible voucher is made of: the account and what it is kept by.
enum class Kept { None, Customer, Supplier, Department, Clerk, Project, Dollars, Quantity };
// The code is a starting point: PlausibleLine passes it through WalkChart::LeafUnder and books on
// the account that comes back. What the line is kept by decides which further cells get filled.
struct LineKind {
  const char* code;
  Kept kept;
};
constexpr LineKind kLineKinds[] = {
    {"1001", Kept::None},           {"100201", Kept::None},         {"100202", Kept::None},
    {"100211", Kept::Dollars},      {"113101", Kept::Customer},     {"113102", Kept::Customer},
    {"212101", Kept::Supplier},     {"212102", Kept::Supplier},     {"113301", Kept::Clerk},
    {"124301", Kept::Quantity},     {"510121", Kept::None},         {"540101", Kept::None},
    {"550201", Kept::Department},   {"550303", Kept::None},         {"21710105", Kept::None},
    {"160301", Kept::Project},      {"3101", Kept::None},
};
// Used to turn amounts into dollars for the lines drawn from the table, and by Dollars when no
// rate is stored for USD.
constexpr double kUsdRate = 6.8346;

// One voucher line as text, the way it would be typed into the sheet, so that a step can also
// enter something that is no number. An empty string means a blank cell.
struct LineSpec {
  QString explanation;
  QString account;
  QString debit;
  QString credit;
  QString customer, department, clerk, project, businessNo;
  QString currencyDebit, currencyCredit, rate, quantityDebit, quantityCredit;
};

// Always two decimals, so anything below half a cent becomes 0.00; the step that wants 0.004 has
// to write the text itself.
QString Money(double value) { return QString::number(value, 'f', 2); }

// One side of a plausible line of `amount` on a random kind of account, items filled in.
LineSpec PlausibleLine(WalkRng& rng, bool debit, double amount, const QString& explanation) {
  // Each side draws its kind independently, so a voucher can debit and credit the same account.
  const LineKind& kind = kLineKinds[rng.Between(0, std::size(kLineKinds) - 1)];
  LineSpec line;
  line.explanation = explanation;
  line.account = WalkChart::LeafUnder(QString::fromLatin1(kind.code));
  (debit ? line.debit : line.credit) = Money(amount);
  switch (kind.kept) {
    case Kept::Customer:
      // The number is padded to four digits, 1 becoming K0001 and 10 becoming K0010. Customers are
      // drawn from 1 to 4 and 10, suppliers from 5 to 8, so the two groups don't overlap.
      line.customer = QStringLiteral("K%1").arg(std::vector<int>{1, 2, 3, 4, 10}[rng.Between(0, 4)], 4, 10, QLatin1Char('0'));
      // With four business numbers to draw from, lines of different vouchers often meet on the
      // same party and number, which is what verification needs to find matching items.
      line.businessNo = QStringLiteral("WK%1").arg(rng.Between(1, 4));
      break;
    case Kept::Supplier:
      line.customer = QStringLiteral("K%1").arg(rng.Between(5, 8), 4, 10, QLatin1Char('0'));
      line.businessNo = QStringLiteral("WK%1").arg(rng.Between(1, 4));
      break;
    case Kept::Department: line.department = QStringLiteral("D%1").arg(rng.Between(1, 3), 2, 10, QLatin1Char('0')); break;
    case Kept::Clerk: line.clerk = QStringLiteral("E%1").arg(rng.Between(1, 3), 3, 10, QLatin1Char('0')); break;
    case Kept::Project: line.project = QStringLiteral("P010101"); break;
    case Kept::Dollars: {
      // The dollars are derived from the base amount and rounded to cents, so multiplying back
      // need not give the same amount: 1000 / 6.8346 becomes 146.31, and 146.31 at that rate is
      // 999.97.
      const double usd = std::round(amount / kUsdRate * 100) / 100;
      (debit ? line.currencyDebit : line.currencyCredit) = Money(usd);
      line.rate = QString::number(kUsdRate);
      break;
    }
    // The quantity has no relation to the amount, so the unit price that follows from the two
    // varies freely.
    case Kept::Quantity: (debit ? line.quantityDebit : line.quantityCredit) = QString::number(rng.Between(1, 5)); break;
    case Kept::None: break;
  }
  return line;
}

// Writes one line into a sheet whose rows count from 1. If the sheet has too few line rows, lines
// are inserted at the totals row, which pushes the totals down, until the row exists.
void PutLine(GridModel& sheet, int row, const LineSpec& l) {
  while (VoucherSheet::LineRows(sheet) < row) VoucherSheet::InsertLine(sheet, VoucherSheet::TotalsRow(sheet));
  const std::pair<int, const QString*> cells[] = {
      {VoucherSheet::kExplanation, &l.explanation}, {VoucherSheet::kAccountCode, &l.account},
      {VoucherSheet::kDebit, &l.debit},             {VoucherSheet::kCredit, &l.credit},
      {VoucherSheet::kCustomerId, &l.customer},     {VoucherSheet::kDepartmentId, &l.department},
      {VoucherSheet::kClerkId, &l.clerk},           {VoucherSheet::kProjectId, &l.project},
      {VoucherSheet::kBusinessNo, &l.businessNo},   {VoucherSheet::kCurrencyDebit, &l.currencyDebit},
      {VoucherSheet::kCurrencyCredit, &l.currencyCredit}, {VoucherSheet::kRate, &l.rate},
      {VoucherSheet::kQuantityDebit, &l.quantityDebit},   {VoucherSheet::kQuantityCredit, &l.quantityCredit},
  };
  // Blank texts are written as well, so whatever the row held in these cells is cleared. The
  // totals are then brought up to date, as SetText on its own is not relied on to do it.
  for (const auto& [col, text] : cells) sheet.SetText(row, col, *text);
  VoucherSheet::UpdateTotals(sheet);
}

// The other side of an open current-account item: the same account, party and business number,
// the same amount on the other side, against the bank; what the verification then finds balanced.
// Nothing when no item is open.
std::optional<std::vector<LineSpec>> Settlement(WalkRng& rng, int year) {
  // Looks only at items still unverified, with a party, and dated in the given year. A missing
  // business number is read as an empty one.
  const auto open = Database::GetRecordset(
      QStringLiteral("SELECT DTL_AccountCode, DTL_CustomerID, ifnull(DTL_No, ''), DTL_DebitAmount, DTL_CreditAmount "
                     "FROM TBL_Business WHERE DTL_Status = 0 AND DTL_CustomerID <> '' AND substr(DTL_Date, 1, 4) = ? "
                     "ORDER BY DTL_DetailId"),
      {QString::number(year)});
  // A failed query is treated like having nothing open, and the caller falls back to another kind
  // of voucher or gives up.
  if (!open || open->RecordCount() == 0) return std::nullopt;
  const int r = static_cast<int>(rng.Between(0, open->RecordCount() - 1));
  LineSpec item;
  item.explanation = QStringLiteral("结算 ") + open->Value(r, 2).ToString();
  item.account = open->Value(r, 0).ToString();
  item.customer = open->Value(r, 1).ToString();
  item.businessNo = open->Value(r, 2).ToString();
  const double debit = open->Value(r, 3).ToDouble();
  const double credit = open->Value(r, 4).ToDouble();
  LineSpec bank;
  bank.explanation = item.explanation;
  bank.account = QStringLiteral("100201");
  // The item's debit comes back as a credit, and the other way round.
  item.credit = debit != 0 ? Money(debit) : QString();
  item.debit = credit != 0 ? Money(credit) : QString();
  // The bank line mirrors the item line. An open debit of 350.50 gives the item a credit of 350.50
  // and the bank a debit of 350.50; an open credit swaps both, so the two lines balance either
  // way.
  bank.debit = item.credit;
  bank.credit = item.debit;
  // The item stands last, and Unsettle depends on that: it takes the account to verify from the
  // last line.
  return std::vector<LineSpec>{bank, item};
}

// SaveVoucher picks one of these and compares it as text to decide what to spoil. A name without a
// matching branch there would save an ordinary voucher labelled as a spoilt one.
const QStringList kHostile = {
    QStringLiteral("unbalanced"), QStringLiteral("parent account"), QStringLiteral("unknown account"),
    QStringLiteral("other year"), QStringLiteral("amount text"), QStringLiteral("negative"),
    QStringLiteral("huge"), QStringLiteral("no party"), QStringLiteral("unknown party"),
    QStringLiteral("number"), QStringLiteral("taken number"), QStringLiteral("explanation"),
    QStringLiteral("tiny"), QStringLiteral("one line"), QStringLiteral("empty"),
};

QString SavedKind(const EditorSave::Result& r) {
  static const char* kinds[] = {"inserted", "updated", "refused", "declined", "failed"};
  return QString::fromLatin1(kinds[static_cast<int>(r.kind)]);
}

// A new voucher of the lines through the editor's save, numbered as the editor proposes unless
// `no` is typed over it.
StepResult SaveNew(const std::vector<LineSpec>& lines, const QDate& date, const std::optional<QString>& no = {}) {
  GridModel sheet;
  VoucherSheet::Prepare(sheet);
  // The list counts from 0 and the sheet's line rows from 1, so line i goes to row i + 1. With an
  // empty list the sheet stays as Prepare left it and is saved that way.
  for (size_t i = 0; i < lines.size(); ++i) PutLine(sheet, static_cast<int>(i) + 1, lines[i]);
  VoucherSheet::Header header;
  header.masterId = QString::number(ModBill::GetNewMasterId());
  header.typeName = QStringLiteral("记账");
  // The argument of value_or is worked out even when a number was typed, so the proposed number is
  // asked for on each save.
  header.no = no.value_or(QString::number(ModBill::GetNewBillNo(ModBillType::GetBillTypeCode(header.typeName, 0), date)));
  header.enterDate = date;
  header.attachment = QStringLiteral("1");
  header.enter = QStringLiteral("主管");
  EditorSave::Context context;
  context.mode = QStringLiteral("NEW");
  // Depends on whether a number was given at all, not on its text: an empty string passed in `no`
  // is a number the user blanked, and is not treated as proposed.
  context.numberProposed = !no.has_value();
  const EditorSave::Result r = EditorSave::Save(sheet, header, context);
  QStringList shown;
  // The log text is built from the lines as typed, not from the sheet after saving, so a refused
  // voucher can still be read from it. A line reads like 113101=/350.50@K0001,WK2: account, debit,
  // credit, then party and business number.
  for (const LineSpec& l : lines) {
    shown << l.account + QLatin1Char('=') + l.debit + QLatin1Char('/') + l.credit +
                 (l.customer.isEmpty() ? QString() : QLatin1Char('@') + l.customer + QLatin1Char(',') + l.businessNo);
  }
  return {date.toString(Qt::ISODate) + QStringLiteral(" no ") + header.no + QLatin1Char(' ') + shown.join(QLatin1Char(' ')),
          SavedKind(r), r.Saved(), {}};
}

StepResult SaveVoucher(WalkRng& rng, Session& session) {
  // Three vouchers in ten are spoilt in one way; an empty string means an ordinary one. The step
  // doesn't demand that a spoilt voucher be refused, it only records how the save ended.
  const QString hostile = rng.Chance(30) ? rng.Pick(std::vector<QString>(kHostile.begin(), kHostile.end())) : QString();
  QDate date = PlausibleDate(rng, session.Year());
  const QString explanation = QStringLiteral("漫步%1").arg(rng.Between(1, 999));
  std::vector<LineSpec> lines;
  const int pairs = static_cast<int>(rng.Between(1, 2));
  if (rng.Chance(30)) {
    if (auto settled = Settlement(rng, session.Year())) lines = *settled;
  }
  // Fixed before the loop on purpose: testing lines.empty() inside it would stop after the first
  // pair, as that pair makes the list non-empty.
  const bool settles = !lines.empty();
  for (int p = 0; !settles && p < pairs; ++p) {
    const double amount = std::vector<double>{100, 200, 350.5, 1000, 1234.56}[rng.Between(0, 4)];
    // Both lines of a pair carry the same amount, so the voucher balances whatever accounts are
    // drawn. In drawn pairs the debits stand at even positions and the credits at odd ones, which
    // the changes below build on.
    lines.push_back(PlausibleLine(rng, true, amount, explanation));
    lines.push_back(PlausibleLine(rng, false, amount, explanation));
  }
  // There are at least two lines at this point, from the settlement or from a pair. The references
  // point into the vector, so nothing may be added to it while they are in use, and `last` is gone
  // once the list is cut short below.
  LineSpec& first = lines.front();
  LineSpec& last = lines.back();
  if (hostile == QLatin1String("unbalanced")) last.credit = Money(last.credit.toDouble() + 0.01);
  if (hostile == QLatin1String("parent account")) first.account = QStringLiteral("1002");
  if (hostile == QLatin1String("unknown account")) first.account = QStringLiteral("9999");
  if (hostile == QLatin1String("other year")) date = QDate(session.Year() + (rng.Chance(50) ? 1 : -1), 6, 15);
  if (hostile == QLatin1String("amount text")) first.debit = QStringLiteral("abc");
  // Both ends change sign together, so drawn pairs stay balanced: one pair gives -100 against
  // -100, and two pairs of different amounts still have equal sums. What is tried is the sign, not
  // the balance.
  if (hostile == QLatin1String("negative")) {
    first.debit = QLatin1Char('-') + first.debit;
    last.credit = QLatin1Char('-') + last.credit;
  }
  if (hostile == QLatin1String("huge")) {
    first.debit = QStringLiteral("99999999999999.99");
    last.credit = first.debit;
    // With two pairs the inner credit and debit are set to zero, so the voucher's totals are just
    // the two outer amounts and agree. Otherwise the save could stop at the balance and never get
    // to the size of the amount.
    if (lines.size() == 4) lines[1].credit = QStringLiteral("0"), lines[2].debit = QStringLiteral("0");
  }
  if (hostile == QLatin1String("no party") || hostile == QLatin1String("unknown party")) {
    // The line is moved to a receivable first, because leaving out the party or inventing one
    // matters only on an account kept by party.
    first.account = WalkChart::LeafUnder(QStringLiteral("113101"));
    first.customer = hostile == QLatin1String("no party") ? QString() : QStringLiteral("ZZ99");
  }
  // Combines a single quote, a percent sign, double quotes and 120 further characters, which would
  // show text pasted into SQL or a format string, or cut off for length.
  if (hostile == QLatin1String("explanation")) first.explanation = QStringLiteral("它's 100% \"引号\"") + QString(120, QLatin1Char('x'));
  if (hostile == QLatin1String("tiny")) {
    // Written as text because Money would turn it into 0.00 and the amount below a cent would
    // never reach the save.
    first.debit = QStringLiteral("0.004");
    last.credit = QStringLiteral("0.004");
    if (lines.size() == 4) lines[1].credit = QStringLiteral("0"), lines[2].debit = QStringLiteral("0");
  }
  // These two cuts come after the other changes because they end the life of the lines that
  // `first` and `last` refer to.
  if (hostile == QLatin1String("one line")) lines.resize(1);
  if (hostile == QLatin1String("empty")) lines.clear();
  std::optional<QString> no;
  // A zero, a letter, a blank and a negative number. The blank still counts as typed, since the
  // optional holds a value.
  if (hostile == QLatin1String("number")) no = rng.Pick(std::vector<QString>{QStringLiteral("0"), QStringLiteral("x"), QString(), QStringLiteral("-3")});
  if (hostile == QLatin1String("taken number")) no = QStringLiteral("1");
  StepResult result = SaveNew(lines, date, no);
  if (!hostile.isEmpty()) result.what += QStringLiteral(" (") + hostile + QLatin1Char(')');
  return result;
}

// A stored voucher as the editor shows it, to be changed and saved again.
struct Shown {
  GridModel sheet;
  VoucherSheet::Header header;
  // What ShowBill returned when the voucher was loaded. It goes back to the save as the old asset
  // value, so it must come from the stored voucher and not from the edited sheet.
  std::optional<double> asset;
};

// Loads the voucher into a sheet of its own that the caller edits and passes to SaveShown. Returns
// null when no voucher has the id, which PickVoucher makes happen now and then.
std::unique_ptr<Shown> ShowVoucher(qint32 id) {
  const std::optional<ClsBillMaster> bill = ModBill::GetBill(id);
  if (!bill) return nullptr;
  auto shown = std::make_unique<Shown>();
  VoucherSheet::Prepare(shown->sheet);
  shown->asset = VoucherSheet::ShowBill(shown->sheet, shown->header, *bill);
  return shown;
}

StepResult SaveShown(Shown& shown, qint32 id, const QString& change) {
  // The steps change cells directly, so the totals have to be worked out again before the save
  // looks at them.
  VoucherSheet::UpdateTotals(shown.sheet);
  EditorSave::Context context;
  // The mode is NEW for a stored voucher too; showsStoredVoucher is what tells the save that the
  // sheet shows an existing one.
  context.mode = QStringLiteral("NEW");
  context.showsStoredVoucher = true;
  context.assetOldValue = shown.asset;
  const EditorSave::Result r = EditorSave::Save(shown.sheet, shown.header, context);
  return {QStringLiteral("voucher %1 %2").arg(id).arg(change), SavedKind(r), r.Saved(), {}};
}

// The same amount more on the first debit line and the first credit line: still balanced.
void AddToBothSides(GridModel& sheet, double more) {
  // Each column is searched on its own for its first positive amount, so the two hits are normally
  // in different rows: 100 against 100 plus 0.01 becomes 100.01 against 100.01. Zero and negative
  // amounts are passed over. Dollar amounts and quantities stay as they were, and the totals are
  // left to SaveShown.
  for (const int col : {VoucherSheet::kDebit, VoucherSheet::kCredit}) {
    for (int row = 1; row <= VoucherSheet::LineRows(sheet); ++row) {
      if (sheet.Value(row, col) > 0) {
        sheet.SetText(row, col, Money(sheet.Value(row, col) + more));
        break;
      }
    }
  }
}

StepResult EditVoucher(WalkRng& rng, Session&) {
  // Entered vouchers are preferred, but a reviewed or later one can come up too, and then the save
  // has to decide whether it may be changed.
  const qint32 id = PickVoucher(rng, 0);
  const std::unique_ptr<Shown> shown = ShowVoucher(id);
  if (!shown) return {QStringLiteral("voucher %1").arg(id), QStringLiteral("nothing"), false, {}};
  GridModel& sheet = shown->sheet;
  VoucherSheet::Header& header = shown->header;
  QString change;
  switch (rng.Between(0, 4)) {
    case 0:
      change = QStringLiteral("explanation");
      sheet.SetText(1, VoucherSheet::kExplanation, QStringLiteral("改%1").arg(rng.Between(1, 99)));
      break;
    case 1: {
      const double more = std::vector<double>{0.01, 50, 100}[rng.Between(0, 2)];
      change = QStringLiteral("plus %1").arg(more);
      AddToBothSides(sheet, more);
      break;
    }
    case 2:
      change = QStringLiteral("unbalanced");
      // Row 1 need not be a debit line. If it holds a credit, its debit goes from nothing to 1.00
      // and the line then carries both sides.
      sheet.SetText(1, VoucherSheet::kDebit, Money(sheet.Value(1, VoucherSheet::kDebit) + 1));
      break;
    case 3: {
      // The tenth exists in every month, so the date is valid whichever month is drawn. The month
      // is taken from the whole year and may lie before or after the current period.
      const QDate moved(header.enterDate.year(), static_cast<int>(rng.Between(1, 12)), 10);
      change = QStringLiteral("date ") + moved.toString(Qt::ISODate);
      header.enterDate = moved;
      break;
    }
    default:
      change = QStringLiteral("account 9999");
      sheet.SetText(1, VoucherSheet::kAccountCode, QStringLiteral("9999"));
      break;
  }
  return SaveShown(*shown, id, change);
}

// A voucher's first line put on a current account, with a party and a business number, as a user
// corrects a line booked to the wrong account: the party's items change with it.
StepResult EditParty(WalkRng& rng, Session&) {
  const qint32 id = PickVoucher(rng, 0);
  const std::unique_ptr<Shown> shown = ShowVoucher(id);
  if (!shown) return {QStringLiteral("voucher %1").arg(id), QStringLiteral("nothing"), false, {}};
  // Account and party are chosen together: a customer account gets K0001 to K0004, a supplier
  // account K0005 to K0008.
  const bool customer = rng.Chance(60);
  const QString account = WalkChart::LeafUnder(customer ? QStringLiteral("113101") : QStringLiteral("212101"));
  const QString party = QStringLiteral("K%1").arg(customer ? rng.Between(1, 4) : rng.Between(5, 8), 4, 10, QLatin1Char('0'));
  const QString business = QStringLiteral("WK%1").arg(rng.Between(1, 4));
  const int row = static_cast<int>(rng.Between(1, VoucherSheet::LineRows(shown->sheet)));
  shown->sheet.SetText(row, VoucherSheet::kAccountCode, account);
  // Empties what the line's former account may have been kept by. Left in place, a department, a
  // rate or a quantity would be saved along with the receivable or payable. Debit and credit are
  // untouched, so the balance of the voucher stays as it was.
  for (const int col : {VoucherSheet::kDepartmentId, VoucherSheet::kClerkId, VoucherSheet::kProjectId,
                        VoucherSheet::kCurrencyDebit, VoucherSheet::kCurrencyCredit, VoucherSheet::kRate,
                        VoucherSheet::kQuantityDebit, VoucherSheet::kQuantityCredit}) {
    shown->sheet.SetText(row, col, QString());
  }
  shown->sheet.SetText(row, VoucherSheet::kCustomerId, party);
  shown->sheet.SetText(row, VoucherSheet::kBusinessNo, business);
  return SaveShown(*shown, id, QStringLiteral("line %1 to %2@%3,%4").arg(row).arg(account, party, business));
}

// A voucher holding a verified current-account item deleted, or its amounts changed, as when a
// settled receipt turns out booked wrongly: the items it was verified with open again. Where no
// unreviewed voucher holds one, a receipt is first saved against an open item and its account
// verified.
StepResult Unsettle(WalkRng& rng, Session& session) {
  // Finds vouchers of the session's year that are not yet reviewed and hold a verified item. It is
  // a function because the search is repeated after a receipt has been saved and verified.
  // DISTINCT keeps a voucher with several such items from being drawn more often.
  const auto settled = [&session] {
    return Ids(QStringLiteral("SELECT DISTINCT DTL_MasterId FROM TBL_Business JOIN TBL_BillMaster ON VCH_MasterId = "
                              "DTL_MasterId WHERE DTL_Status <> 0 AND VCH_Status = 0 AND substr(DTL_Date, 1, 4) = ? "
                              "ORDER BY 1"),
               {QString::number(session.Year())});
  };
  std::vector<qint64> vouchers = settled();
  QString what;
  if (vouchers.empty()) {
    const std::optional<std::vector<LineSpec>> lines = Settlement(rng, session.Year());
    if (!lines) return {QString(), QStringLiteral("nothing open"), false, {}};
    const StepResult saved = SaveNew(*lines, PlausibleDate(rng, session.Year()));
    ModItemLedger::VerificationQuery q;
    // The last line of a settlement is the item, the first is the bank. Verification runs over the
    // whole account, so it may also settle items that have nothing to do with this receipt.
    q.accountCode = lines->back().account;
    const auto verified = ModItemLedger::AutoVerify(q);
    // A count of -1 in the text stands for a verification that failed, as opposed to 0 for one
    // that matched nothing.
    what = QStringLiteral("settled %1 (%2), %3 verified; ").arg(saved.what, saved.outcome).arg(verified.value_or(-1));
    vouchers = settled();
    // Counts as a change whatever the save's outcome was, since a receipt may have been stored
    // even though nothing got verified.
    if (vouchers.empty()) return {what, QStringLiteral("nothing verified"), true, {}};
  }
  const qint32 id = static_cast<qint32>(rng.Pick(vouchers));
  StepResult result;
  if (rng.Chance(60)) {
    result = Actioned(QStringLiteral("delete voucher %1").arg(id), BillActions::DeleteBill(id));
  } else if (const std::unique_ptr<Shown> shown = ShowVoucher(id)) {
    const double more = std::vector<double>{0.01, 50}[rng.Between(0, 1)];
    AddToBothSides(shown->sheet, more);
    result = SaveShown(*shown, id, QStringLiteral("plus %1").arg(more));
  } else {
    result = {QStringLiteral("voucher %1").arg(id), QStringLiteral("nothing"), false, {}};
  }
  result.what.prepend(what);
  // A receipt saved on the way here marks the step as a change even if the deletion or edit after
  // it is refused.
  result.changes = result.changes || !what.isEmpty();
  return result;
}

// A sale to a dollar customer or a receipt from one, on the dollar receivable at the day's rate.
StepResult Dollars(WalkRng& rng, Session& session) {
  const double usd = std::vector<double>{100, 250, 1000}[rng.Between(0, 2)];
  const double rate = ModRate::GetRateByCode(QStringLiteral("USD")).value_or(kUsdRate);
  // Goes from dollars to base, the reverse of PlausibleLine, so the base amount is the rounded
  // product: 250 dollars at 6.8346 are 1708.65.
  const double base = std::round(usd * rate * 100) / 100;
  LineSpec item;
  item.explanation = QStringLiteral("美元往来");
  item.account = WalkChart::LeafUnder(WalkSet::kDollarReceivable);
  item.customer = QStringLiteral("K%1").arg(rng.Between(1, 4), 4, 10, QLatin1Char('0'));
  item.businessNo = QStringLiteral("US%1").arg(rng.Between(1, 3));
  item.rate = QString::number(rate);
  LineSpec other;
  other.explanation = item.explanation;
  // A sale debits the receivable and credits 510121, which gets no dollar cells. A receipt debits
  // the dollar account 100211 and credits the receivable, both with the same dollars and rate.
  const bool sale = rng.Chance(60);
  if (sale) {
    item.debit = Money(base);
    item.currencyDebit = Money(usd);
    other.account = QStringLiteral("510121");
    other.credit = Money(base);
  } else {
    item.credit = Money(base);
    item.currencyCredit = Money(usd);
    other.account = QStringLiteral("100211");
    other.debit = Money(base);
    other.currencyDebit = Money(usd);
    other.rate = item.rate;
  }
  // The debit line comes first in both cases.
  const std::vector<LineSpec> lines = sale ? std::vector<LineSpec>{item, other} : std::vector<LineSpec>{other, item};
  return SaveNew(lines, PlausibleDate(rng, session.Year()));
}

StepResult BatchReviewMonth(WalkRng& rng, Session& session) {
  const int period = CurrentPeriod();
  const int month = period <= 12 && rng.Chance(80) ? period : static_cast<int>(rng.Between(1, 12));
  const QDate from(session.Year(), month, 1);
  // The range includes the first of the month and excludes the first of the next, so a date stored
  // with a time on the last day still falls inside, and December runs up to 1 January of the
  // following year.
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT VCH_MasterId, VCH_No, VCH_EnterDate, VCH_Status, ifnull(VCH_Checked, ''), VCH_BillType "
                     "FROM TBL_BillMaster WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ? ORDER BY VCH_No"),
      {from.toString(Qt::ISODate), from.addMonths(1).toString(Qt::ISODate)});
  std::vector<BillResultGrid::ListedVoucher> list;
  for (int r = 0; rows && r < rows->RecordCount(); ++r) {
    BillResultGrid::ListedVoucher v;
    v.row = r + 1;
    v.masterId = static_cast<qint32>(rows->Value(r, 0).ToInt64());
    v.typeName = ModBillType::GetBillTypeName(static_cast<qint16>(rows->Value(r, 5).ToInt64()));
    v.no = static_cast<qint32>(rows->Value(r, 1).ToInt64());
    // Keeps the ten characters of yyyy-MM-dd and drops a time if the stored date has one.
    v.date = rows->Value(r, 2).ToString().left(10);
    v.status = static_cast<int>(rows->Value(r, 3).ToInt64());
    v.checked = rows->Value(r, 4).ToString();
    list.push_back(v);
  }
  // One time in five the user logged on reviews instead of the reviewer, so the batch can also
  // meet vouchers that user entered. The step counts as a change only if at least one voucher did
  // change.
  const auto r = BatchReview::Review(list, rng.Chance(80) ? Reviewer() : Supervisor());
  return {QStringLiteral("month %1, %2 vouchers").arg(month).arg(list.size()),
          QStringLiteral("outcome %1 changed %2").arg(static_cast<int>(r.outcome)).arg(r.changed), r.changed > 0, {}};
}

StepResult Post(WalkRng& rng, Session&) {
  const auto r = ModPosting::PostCurrentPeriod(rng.Chance(80) ? ModPosting::ClosedYear::PostTwelve : ModPosting::ClosedYear::Stop);
  static const char* names[] = {"all posted", "posted", "unreviewed", "refused", "failed", "year closed"};
  // Finding unreviewed vouchers counts as done here, together with the two posted outcomes; a
  // refusal, a failure and a closed year do not.
  const bool done = r == ModPosting::Result::AllPosted || r == ModPosting::Result::Posted || r == ModPosting::Result::Unreviewed;
  return {QStringLiteral("period %1").arg(CurrentPeriod()), QString::fromLatin1(names[static_cast<int>(r)]), done, {}};
}

StepResult Close(WalkRng&, Session&) {
  ModClose::NoCloseView view;
  // Read before the close, because a close that succeeds moves the current period on and the log
  // should name the month that was closed.
  const int period = CurrentPeriod();
  const ModClose::CloseEnd r = ModClose::RunClose(view);
  static const char* names[] = {"stopped", "closed", "closed with trouble"};
  return {QStringLiteral("period %1").arg(period), QString::fromLatin1(names[static_cast<int>(r)]), r != ModClose::CloseEnd::Stopped, {}};
}

StepResult Reopen(WalkRng&, Session&) {
  ModClose::NoCloseView view;
  const int current = CurrentPeriod();
  // The month to reopen is the one before the current period, hence current - 1 in the texts.
  // Where the program would not offer the button, the step doesn't call the reopening at all.
  if (!Offered().unClosing) return {QStringLiteral("period %1").arg(current - 1), QStringLiteral("not offered"), false, {}};
  const bool ok = ModClose::RunReopen(view, current);
  return {QStringLiteral("period %1").arg(current - 1), ok ? QStringLiteral("reopened") : QStringLiteral("not reopened"), ok, {}};
}

// Declared ahead because MonthEnd calls it before its definition.
StepResult CarryForward(WalkRng& rng, Session&);

// The month's end as the accountant does it: the carry-forward, every voucher of the month
// reviewed and posted, the close.
StepResult MonthEnd(WalkRng& rng, Session& session) {
  StepResult result{QStringLiteral("period %1").arg(CurrentPeriod()), QString(), false, {}};
  // The calls in a braced list are evaluated from left to right, which gives the carry-forward,
  // the review, the posting and the close in that order; as plain function arguments their order
  // would be open. All four run even if an earlier one was refused, so the close may find the
  // month unready and stop.
  for (StepResult part : {CarryForward(rng, session), BatchReviewMonth(rng, session), Post(rng, session), Close(rng, session)}) {
    result.outcome += (result.outcome.isEmpty() ? QString() : QStringLiteral(", ")) + part.outcome;
    result.changes = result.changes || part.changes;
  }
  return result;
}

StepResult CarryForward(WalkRng& rng, Session&) {
  ModProfitLoss::Options o;
  o.postAtOnce = rng.Chance(70);
  // Surrounding blanks, a single quote, a percent sign and a double quote in the explanation, to
  // see that it is stored as plain text.
  if (rng.Chance(10)) o.explanation = QStringLiteral("  '%结转\"  ");
  const ModProfitLoss::Outcome r = ModProfitLoss::Run(o);
  static const char* names[] = {"saved", "nothing to carry", "refused", "failed"};
  return {QStringLiteral("period %1%2").arg(CurrentPeriod()).arg(o.postAtOnce ? QStringLiteral(" posted at once") : QString()),
          QString::fromLatin1(names[static_cast<int>(r)]), r == ModProfitLoss::Outcome::Saved, {}};
}

StepResult Depreciate(WalkRng&, Session&) {
  // The same period is used for the check after the run, which compares the charges with the
  // schedule. The check is made only when the run was stored; a refused run has nothing to
  // compare.
  const int period = CurrentPeriod();
  const auto r = ModDepreciation::Generate();
  static const char* names[] = {"stored", "refused", "failed"};
  const bool stored = r.outcome == ModDepreciation::RunResult::Outcome::Stored;
  return {QStringLiteral("period %1").arg(period), QString::fromLatin1(names[static_cast<int>(r.outcome)]), stored,
          stored ? AssetInvariants::ChargedToScheduleAfterRun(period) : QStringList()};
}

const std::vector<QString> kPartyAccounts = {QStringLiteral("113101"), QStringLiteral("113102"), QStringLiteral("212101"),
                                             QStringLiteral("212102")};

StepResult Verify(WalkRng& rng, Session&) {
  ModItemLedger::VerificationQuery q;
  q.accountCode = rng.Pick(kPartyAccounts);
  const auto n = ModItemLedger::AutoVerify(q);
  // No value means the verification failed, while 0 means it ran and matched nothing; neither
  // counts as a change.
  return {q.accountCode, n ? QStringLiteral("%1 verified").arg(*n) : QStringLiteral("failed"), n && *n > 0, {}};
}

// Draws one group of verified items, those sharing account, business number and party, and clears
// them one by one. Both queries read a missing business number as empty, and they have to agree on
// that, or a group without a number would find no items.
StepResult Unverify(WalkRng& rng, Session&) {
  const auto groups = Database::GetRecordset(QStringLiteral(
      "SELECT DISTINCT DTL_AccountCode, ifnull(DTL_No, ''), DTL_CustomerID FROM TBL_Business WHERE DTL_Status <> 0 "
      "ORDER BY 1, 2, 3"));
  if (!groups || groups->RecordCount() == 0) return {QString(), QStringLiteral("nothing verified"), false, {}};
  const int g = static_cast<int>(rng.Between(0, groups->RecordCount() - 1));
  const std::vector<qint64> items = Ids(QStringLiteral("SELECT DTL_DetailId FROM TBL_Business WHERE DTL_Status <> 0 AND "
                                                       "DTL_AccountCode = ? AND ifnull(DTL_No, '') = ? AND DTL_CustomerID = ?"),
                                        {groups->Value(g, 0), groups->Value(g, 1), groups->Value(g, 2)});
  int cleared = 0;
  for (const qint64 item : items)
    if (ModItemLedger::SetItemVerified(item, false) == ModItemLedger::ItemFlag::Verified) ++cleared;
  // An item that comes back with another flag is not counted, so the outcome can read 1 of 2
  // cleared.
  return {groups->Value(g, 0).ToString() + QLatin1Char(' ') + groups->Value(g, 1).ToString(),
          QStringLiteral("%1 of %2 cleared").arg(cleared).arg(items.size()), cleared > 0, {}};
}

// A voucher's lines rearranged as the editor allows: a line moved to another row, or a balanced
// pair of lines inserted among the others; then saved.
StepResult Lines(WalkRng& rng, Session&) {
  const qint32 id = PickVoucher(rng, 0);
  const std::unique_ptr<Shown> shown = ShowVoucher(id);
  if (!shown) return {QStringLiteral("voucher %1").arg(id), QStringLiteral("nothing"), false, {}};
  GridModel& sheet = shown->sheet;
  const int rows = VoucherSheet::LineRows(sheet);
  QString what;
  if (rows >= 2 && rng.Chance(50)) {
    const int from = static_cast<int>(rng.Between(1, rows));
    const int to = static_cast<int>(rng.Between(1, rows));
    QStringList cells;
    // The row is copied out before it is deleted. Columns count from 1 and the list from 0, hence
    // cells[col - 1] when it is put back.
    for (int col = 1; col <= VoucherSheet::kColumnCount; ++col) cells << sheet.Text(from, col);
    VoucherSheet::DeleteLine(sheet, from);
    VoucherSheet::InsertLine(sheet, to);
    for (int col = 1; col <= VoucherSheet::kColumnCount; ++col) sheet.SetText(to, col, cells[col - 1]);
    what = QStringLiteral("line %1 moved to %2").arg(from).arg(to);
  } else {
    // From 1.00 to 5000.00 in whole cents.
    const double amount = static_cast<double>(rng.Between(100, 500000)) / 100;
    // A sheet without lines still gives row 1 as the place to insert.
    const int at = static_cast<int>(rng.Between(1, std::max(1, rows)));
    VoucherSheet::InsertLine(sheet, at);
    PutLine(sheet, at, PlausibleLine(rng, true, amount, QStringLiteral("插入")));
    // Inserted directly below the debit line just written, so the pair stays together and the
    // lines after it move down by two in all.
    VoucherSheet::InsertLine(sheet, at + 1);
    PutLine(sheet, at + 1, PlausibleLine(rng, false, amount, QStringLiteral("插入")));
    what = QStringLiteral("two lines of %1 inserted at %2").arg(Money(amount)).arg(at);
  }
  VoucherSheet::UpdateTotals(sheet);
  return SaveShown(*shown, id, QStringLiteral("voucher %1 ").arg(id) + what);
}

// ---- backup, restore, the new year -------------------------------------------------------------

StepResult Backup(WalkRng&, Session& session) {
  const QString path = ModBackup::DefaultBackupPath(session.SetName());
  // Taken before the backup so that it describes the content that goes into the file. Restore
  // compares the reopened book with it.
  const QString digest = BookInvariants::ContentDigest();
  const bool ok = ModBackup::Backup(path);
  // Only a backup that succeeded is remembered, with the set and year it belongs to, since the
  // session may be on another year or name when it is restored. Backing up is not reported as a
  // change to the books.
  if (ok) session.backups.push_back({path, session.Year(), digest, session.SetName(), ModAccountWrap::SetIdInside(path)});
  return {QFileInfo(path).fileName(), ok ? QStringLiteral("done") : QStringLiteral("failed"), false, {}};
}

StepResult Restore(WalkRng& rng, Session& session) {
  QString file;
  const Session::Backup* chosen = nullptr;
  // Mostly a backup the walk made. Otherwise, and whenever there is none yet, a path with no file
  // or the program's configuration file, so that the refusal is exercised too.
  if (!session.backups.empty() && !rng.Chance(15)) {
    chosen = &session.backups[static_cast<size_t>(rng.Between(0, static_cast<qint64>(session.backups.size()) - 1))];
    file = chosen->path;
  } else {
    file = rng.Chance(50) ? ProgramFolder::Path() + QStringLiteral("/no such.bak") : ProgramFolder::Path() + QStringLiteral("/DB/Config/Config.qzr");
  }
  const ModRestore::Outcome r = ModRestore::Restore(file);
  static const char* names[] = {"not allowed", "refused", "cancelled", "in use", "failed", "restored"};
  StepResult result{QFileInfo(file).fileName() + (chosen ? QStringLiteral(" of %1").arg(chosen->year) : QString()),
                    QString::fromLatin1(names[static_cast<int>(r)]), r == ModRestore::Outcome::Restored, {}};
  if (r == ModRestore::Outcome::Restored) {
    // After a restore the set is opened again, and failing that is a fault. The contents are
    // compared only if the backup was of the set and year now open, because the digest of another
    // year says nothing about this one.
    if (!session.Open()) {
      result.faults << QStringLiteral("还原: 还原后账套无法打开");
    } else if (chosen && chosen->year == session.Year() && chosen->set == session.SetName() && BookInvariants::ContentDigest() != chosen->digest) {
      result.faults << QStringLiteral("还原: 还原后的账套与备份时的内容不同: ") + chosen->path;
    }
  }
  return result;
}

StepResult NewYear(WalkRng& rng, Session& session) {
  if (!Offered().createNew) return {QStringLiteral("from %1").arg(session.Year()), QStringLiteral("not offered"), false, {}};
  // The year's December sheet as it stands closed: the next year's sheet opens with it.
  const std::optional<Statements::BalanceSheet> december = Statements::ComputeBalanceSheet(12);
  const ModNewYear::Outcome r = ModNewYear::Confirm(session.SetName());
  static const char* names[] = {"created", "refused", "declined", "failed"};
  // Not yet a change: creating the next year is reported as leaving the open year as it was. It
  // becomes one below if the walk moves on.
  StepResult result{QStringLiteral("from %1").arg(session.Year()), QString::fromLatin1(names[static_cast<int>(r)]), false, {}};
  if (r == ModNewYear::Outcome::Created) {
    // Made afresh from the year, the next year follows its closings again.
    session.openingsApart.erase({session.SetName(), session.Year()});
    // The openings are checked against the new year's file while the old year is still open, so
    // this has to come before the session moves on.
    result.faults << BookInvariants::NextYearOpenings(ProgramFolder::WrapFilePath(session.SetName(), session.Year() + 1));
    // Told to log on again, the user mostly goes on in the new year.
    if (result.faults.isEmpty() && rng.Chance(80)) {
      // The order matters: the old year is closed, the session's year raised, and only then Open
      // called, as it opens whatever year the session holds. With faults found, the walk stays in
      // the old year.
      session.Close();
      session.SetYear(session.Year() + 1);
      const bool opened = session.Open();
      result.outcome += opened ? QStringLiteral(", opened") : QStringLiteral(", not opened");
      result.changes = true;
      if (opened && december) result.faults << LedgerInvariants::SheetOpensAsTheYearBeforeClosed(december->Figures);
      else if (opened) result.faults << QStringLiteral("年初数: 上年12期资产负债表无法计算");
    }
  }
  return result;
}

StepResult SwitchYear(WalkRng& rng, Session& session) {
  const QStringList years = ModAccountWrap::GetWrapYears(session.SetName());
  if (years.size() < 2) return {QString(), QStringLiteral("one year only"), false, {}};
  // The year already open can be drawn too; the step is then a plain close and reopen.
  const int year = years[static_cast<int>(rng.Between(0, years.size() - 1))].toInt();
  session.Close();
  // The session keeps the drawn year even when it can't be opened.
  session.SetYear(year);
  const bool opened = session.Open();
  return {QStringLiteral("to %1").arg(year), opened ? QStringLiteral("opened") : QStringLiteral("not opened"), true, {}};
}

// The rest of the year closed as the accountant closes it, month by month: the depreciation run,
// then the month's end, a month that did not close tried twice more (a question answered no); it
// stops at a month that three tries do not close.
StepResult YearEnd(WalkRng& rng, Session& session) {
  const int from = CurrentPeriod();
  StepResult result{QStringLiteral("from period %1").arg(from), QString(), false, {}};
  int tries = 0;
  // Ends once the period passes 12. If the year is closed on entry, the loop doesn't run and the
  // step reports no change.
  while (CurrentPeriod() <= 12) {
    const int period = CurrentPeriod();
    const StepResult run = Depreciate(rng, session);
    const StepResult end = MonthEnd(rng, session);
    result.changes = result.changes || run.changes || end.changes;
    // Counts tries in a row that left the period where it was. A month that stays open gives 1, 2,
    // 3 and stops the step; a month that closes on the second try sets the count back to 0.
    // Retrying makes sense because MonthEnd draws anew which month is reviewed and by whom.
    tries = CurrentPeriod() == period ? tries + 1 : 0;
    if (tries == 3) {
      result.outcome = QStringLiteral("stopped at period %1: %2").arg(period).arg(end.outcome);
      return result;
    }
  }
  result.outcome = QStringLiteral("year closed");
  return result;
}

// One step done by the enterer or the reviewer rather than the supervisor: what their roles allow
// goes through, the rest is refused and changes nothing.
StepResult AsRole(WalkRng& rng, Session& session) {
  ClsUser user;
  if (rng.Chance(50)) {
    user.UserID = QStringLiteral("2");
    user.UserName = QStringLiteral("输入员");
    user.UserAuth = ClsUser::Enterer;
  } else {
    user = Reviewer();
  }
  // The Role operation is not in the list, so a step done in a role can't start another one.
  constexpr Op kByRole[] = {Op::SaveVoucher, Op::EditVoucher, Op::DeleteVoucher, Op::Review, Op::Post,    Op::Close,
                            Op::Reopen,      Op::CarryForward, Op::Verify,       Op::Chart,  Op::MasterData, Op::Lines,
                            Op::Adjust,      Op::Transfer};
  const Op op = kByRole[rng.Between(0, std::size(kByRole) - 1)];
  // A copy, taken before the user is switched, because the logged-on user is what CurrentUser
  // points to. It has to be put back after the step, or the rest of the walk would go on with the
  // lesser role.
  const ClsUser supervisor = *ModCommon::CurrentUser();
  ModCommon::SetCurrentUser(user);
  StepResult result = RunStep(op, rng, session);
  ModCommon::SetCurrentUser(supervisor);
  result.what = user.UserName + QLatin1Char(' ') + QString::fromLatin1(OpName(op)) + QLatin1Char(' ') + result.what;
  return result;
}

// ---- a kill -----------------------------------------------------------------------------------

// The operations a kill may cut short.
constexpr Op kKillable[] = {Op::SaveVoucher, Op::EditVoucher,  Op::DeleteVoucher, Op::Review,  Op::BatchReview,
                            Op::Post,        Op::Reverse,      Op::Close,         Op::Reopen,  Op::CarryForward, Op::MonthEnd,
                            Op::Depreciate,  Op::Verify,       Op::Backup,        Op::Restore, Op::NewYear,
                            Op::AddCard,     Op::DisposeCard};
// Those a crash cuts short: the operations the walk took up later.
constexpr Op kCrashable[] = {Op::Adjust,    Op::Transfer, Op::SimpleEntry, Op::Journal, Op::EditParty,
                             Op::Dollars,   Op::YearEnd,  Op::Unsettle,    Op::Chart,   Op::MasterData,
                             Op::Lines};

// Runs one operation from the given list, cuts it short at a step point, then does what the next
// start would do. N comes from the array, so the two lists share this code. Neither list holds
// Kill, Crash or Role, so no kill is nested in another.
template <size_t N>
StepResult Kill(WalkRng& rng, Session& session, const Op (&killable)[N]) {
  const Op op = killable[rng.Between(0, N - 1)];
  // An operation that passes fewer step points than drawn is not interrupted, and the outcome then
  // says that it ran to its end.
  const int at = static_cast<int>(rng.Between(1, 6));
  // The operation gets a generator of its own, seeded with one number from the walk's. The walk's
  // generator thus moves on by the same amount however far the operation gets, and the steps after
  // it are drawn the same.
  const quint64 value = rng.Next();
  // Closed first because the killed run opens the set for itself.
  session.Close();
  const KillOutcome killed = RunKilledAtStep(at, [&session, op, value] {
    if (!session.Open()) return;
    WalkRng inner(value);
    RunStep(op, inner, session);
    session.Close();
  });
  // The next start: it settles what the kill left while it holds the program folder alone.
  if (ModStartup::AcquireInstanceLock()) {
    // Settling comes before the reopening, so the session doesn't open a half-finished state, and
    // it is skipped when the lock can't be had.
    ModAccountWrap::SettleInterruptedWork();
    ModStartup::ReleaseInstanceLock();
  }
  session.Open();
  // Reported as a change in either case, since the operation may have stored something before it
  // was cut short or by running through.
  return {QStringLiteral("%1 at step point %2").arg(QString::fromLatin1(OpName(op))).arg(at),
          killed.killed ? QStringLiteral("killed after ") + killed.step : QStringLiteral("ran to its end"), true, {}};
}

}  // namespace

// The single way into the steps: AsRole and Kill come back through it to run the operation they
// drew. Simple voucher actions are carried out right here, the others handed to their functions.
StepResult RunStep(Op op, WalkRng& rng, Session& session) {
  switch (op) {
    case Op::SaveVoucher: return SaveVoucher(rng, session);
    case Op::EditVoucher: return EditVoucher(rng, session);
    case Op::DeleteVoucher: {
      const qint32 id = PickVoucher(rng, 0);
      return Actioned(QStringLiteral("voucher %1").arg(id), BillActions::DeleteBill(id));
    }
    case Op::Review: {
      // One time in five a voucher already reviewed is asked for, so that reviewing also meets one
      // it has been through before.
      const qint32 id = PickVoucher(rng, rng.Chance(80) ? 0 : 1);
      return Actioned(QStringLiteral("voucher %1").arg(id), BillActions::DoCheck(id, rng.Chance(75) ? Reviewer() : Supervisor()).outcome);
    }
    case Op::BatchReview: return BatchReviewMonth(rng, session);
    case Op::Post: return Post(rng, session);
    case Op::Reverse: {
      const qint32 id = PickVoucher(rng, 2);
      return Actioned(QStringLiteral("voucher %1").arg(id), BillActions::DoModify(id, Supervisor()).outcome);
    }
    case Op::Close: return Close(rng, session);
    case Op::Reopen: return Reopen(rng, session);
    case Op::CarryForward: return CarryForward(rng, session);
    case Op::MonthEnd: return MonthEnd(rng, session);
    case Op::Depreciate: return Depreciate(rng, session);
    case Op::AddCard: return WalkCards::Add(rng, session);
    case Op::CorrectCard: return WalkCards::Correct(rng, session);
    case Op::DisposeCard: return WalkCards::Dispose(rng, session);
    case Op::Verify: return Verify(rng, session);
    case Op::Unverify: return Unverify(rng, session);
    case Op::Backup: return Backup(rng, session);
    case Op::Restore: return Restore(rng, session);
    case Op::NewYear: return NewYear(rng, session);
    case Op::SwitchYear: return SwitchYear(rng, session);
    case Op::Kill: return Kill(rng, session, kKillable);
    case Op::Adjust: return WalkEntries::Adjust(rng, session);
    case Op::Transfer: return WalkEntries::Transfer(rng, session);
    case Op::SimpleEntry: return WalkEntries::Simple(rng, session);
    case Op::Journal: return WalkEntries::Journal(rng, session);
    case Op::EditParty: return EditParty(rng, session);
    case Op::Dollars: return Dollars(rng, session);
    case Op::YearEnd: return YearEnd(rng, session);
    case Op::Unsettle: return Unsettle(rng, session);
    case Op::Crash: return Kill(rng, session, kCrashable);
    case Op::DisposeUnrun: return WalkCards::DisposeInUnrunMonth(rng, session);
    case Op::CorrectCost: return WalkCards::CorrectCost(rng, session);
    case Op::Chart: return WalkChart::Account(rng, session);
    case Op::MasterData: return WalkChart::MasterData(rng, session);
    case Op::Lines: return Lines(rng, session);
    case Op::Role: return AsRole(rng, session);
    case Op::Recover: return WalkFiles::Recover(rng, session);
    case Op::BackupElsewhere: return WalkFiles::BackupElsewhere(rng, session);
    case Op::RenameSet: return WalkFiles::RenameSet(rng, session);
    case Op::DeleteYear: return WalkFiles::DeleteYear(rng, session);
    case Op::ExportSets: return WalkFiles::Export(rng, session);
    case Op::ImportSets: return WalkFiles::Import(rng, session);
    case Op::Project: return WalkChart::Project(rng, session);
    case Op::Template: return WalkEntries::EditTemplate(rng, session);
    case Op::Scheme: return WalkSchemes::Scheme(rng, session);
    case Op::Business: return WalkSchemes::Business(rng, session);
    // Count is no step; it leaves the switch and gives an empty result. With no default branch, a
    // compiler that checks switches over enums can point out an operation added without a case.
    case Op::Count: break;
  }
  return {};
}

}  // namespace Walk
