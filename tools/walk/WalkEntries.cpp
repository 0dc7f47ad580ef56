/*
 * Each step draws its choices from the random generator, builds the records or forms the program's
 * own windows would hand over, and passes them to the program's services for entry, templates, the
 * journal, the rate run or the transfers. What comes back is turned into a StepResult: what was
 * tried, how it ended, whether it counts as a change, and faults. Accounts are mostly sent through
 * WalkChart::LeafUnder, because the chart may gain sub-accounts during the walk. The steps meet in
 * the stored books: EditTemplate changes templates that Simple later reads, and Journal picks its
 * targets from the records stored by then.
 */
#include "walk/WalkEntries.h"

#include "data/Database.h"
#include "data/Recordset.h"
#include "entry/ServiceEntry.h"
#include "entry/ServiceJournal.h"
#include "entry/SimpleEntry.h"
#include "entry/SimpleTemplateChecks.h"
#include "entry/SimpleTemplateList.h"
#include "entry/SimpleTemplateRecord.h"
#include "entry/SummaryAccountantStore.h"
#include "masterdata/RateEntry.h"
#include "periodend/AdjustRateRun.h"
#include "tools/LedgerInvariants.h"
#include "walk/WalkChart.h"
#include "transfers/AutoBillStore.h"
#include "transfers/ClsAutoBillMaster.h"
#include "transfers/TransferGeneration.h"

namespace Walk::WalkEntries {
namespace {

// Fixed notation with two decimals, as an amount would be typed: 350.5 becomes "350.50" and 1000
// becomes "1000.00".
QString Money(double value) { return QString::number(value, 'f', 2); }

// The upper bound of the draw is the last index of the list, so the two change together. An amount
// must stay above 5, because JournalRecord takes a charge of 5 off it: the smallest, 100, leaves
// 95 for the bank.
double PlausibleAmount(WalkRng& rng) { return std::vector<double>{100, 200, 350.5, 1000, 1234.56}[rng.Between(0, 4)]; }

// Side 1 puts the amount in the debit field, and any other side puts it in the credit field; the
// opposite field keeps its default.
ClsServiceDetail JournalLine(const char* account, qint16 side, double amount, qint16 display = 1) {
  ClsServiceDetail line;
  // Chosen, as the sheet offers them, among the leaves under the definition's account.
  line.SelectAccCode = QString::fromLatin1(account);
  // The leaf is looked up anew for each line, since the definition's account may have become a
  // parent since the last step. SelectAccCode keeps the definition's account while AccCode names
  // the one posted to.
  line.AccCode = WalkChart::LeafUnder(line.SelectAccCode);
  line.AccJD = side;
  line.IsDisplay = display;
  (side == 1 ? line.DebitAmount : line.CreditAmount) = amount;
  return line;
}

// A record of one of the three kinds, now and then one the journal must refuse.
ClsServiceMaster JournalRecord(WalkRng& rng, int year, QString& hostile) {
  ClsServiceMaster record;
  record.BillType = static_cast<qint16>(rng.Between(1, 3));
  record.EnterDate = PlausibleDate(rng, year);
  record.Exp = QStringLiteral("业务%1").arg(rng.Between(1, 99));
  const double amount = PlausibleAmount(rng);
  switch (record.BillType) {
    case 1:  // 收: the bank takes the sale less its charge
      // The two debits must add up to the credit: for 1234.56 the bank takes 1229.56 and the
      // charge 5, against a sale of 1234.56.
      record.AddServiceDetail(JournalLine("100201", 1, amount - 5));
      record.AddServiceDetail(JournalLine("550303", 1, 5));
      record.AddServiceDetail(JournalLine("510121", 2, amount, 2));
      break;
    case 2:  // 付
      record.AddServiceDetail(JournalLine("550303", 1, amount));
      record.AddServiceDetail(JournalLine("1001", 2, amount, 2));
      break;
    default:  // 转
      record.AddServiceDetail(JournalLine("540101", 1, amount));
      record.AddServiceDetail(JournalLine("510122", 2, amount, 2));
      break;
  }
  // The record is spoilt only after it has been built whole and balanced, so a hostile one has a
  // single thing wrong with it. The caller's text stays empty for an ordinary record.
  if (rng.Chance(15)) {
    hostile = rng.Chance(50) ? QStringLiteral("unbalanced") : QStringLiteral("party account");
    // In all three kinds the line added last is the credit line, and the spoiling below counts on
    // that: it raises CreditAmount. A new kind has to keep its credit line last.
    ClsServiceDetail& last = record.ServiceDetail.back();
    if (hostile == QLatin1String("unbalanced")) {
      // One cent is enough: debits of 1000 then stand against a credit of 1000.01.
      last.CreditAmount += 0.01;
    } else {
      // Only the posted account is swapped; SelectAccCode and the amounts stay as they were, so
      // the record still balances.
      last.AccCode = QStringLiteral("113101");
    }
  }
  return record;
}

// The names are picked by the enumerator's value, so their order must follow
// ModInputService::Outcome. The other name tables in these steps depend on their enums in the same
// way.
QString JournalOutcome(ModInputService::Outcome o) {
  static const char* names[] = {"written", "refused", "failed"};
  return QString::fromLatin1(names[static_cast<int>(o)]);
}

}  // namespace

StepResult EditTemplate(WalkRng& rng, Session&) {
  const std::vector<QString> contents = {QStringLiteral("提现"), QStringLiteral("付手续费"), QStringLiteral("收货款"),
                                         QStringLiteral("漫步模板1"), QStringLiteral("漫步模板2")};
  // The first three are the templates Simple picks from, so a deletion here can leave a later
  // simple entry without its template.
  const QString content = rng.Pick(contents);
  const auto found = ModSummaryAccountant::GetSummaryAccountant(content);
  // Only a template that exists can be deleted; otherwise the lookup decides between an edit and a
  // new one.
  if (found.found && rng.Chance(15)) {
    const SimpleTemplateList::DeleteResult r = SimpleTemplateList::DeleteAsked(content);
    static const char* names[] = {"deleted", "kept", "failed"};
    return {QStringLiteral("template %1 deleted").arg(content), QString::fromLatin1(names[static_cast<int>(r)]),
            r == SimpleTemplateList::DeleteResult::Deleted, {}};
  }
  // The accounts as typed: mostly leaves the walk posts to, now and then a parent or no account.
  const auto account = [&rng] {
    if (rng.Chance(10)) return rng.Pick(std::vector<QString>{QStringLiteral("1002"), QStringLiteral("9999"), QStringLiteral("55x")});
    return WalkChart::LeafUnder(rng.Pick(std::vector<QString>{QStringLiteral("1001"), QStringLiteral("100201"), QStringLiteral("100202"),
                                                              QStringLiteral("550303"), QStringLiteral("510121"), QStringLiteral("113101"),
                                                              QStringLiteral("212101"), QStringLiteral("550201")}));
  };
  SimpleTemplateChecks::Entries e;
  e.mode = found.found ? SimpleTemplateChecks::kEdit : SimpleTemplateChecks::kNew;
  e.editedId = found.found ? found.found->SummaryID().toLongLong() : 0;
  e.content = content;
  e.debit = account();
  e.credit = account();
  static const char* types[] = {"", "收", "付", "转"};
  // A stored template keeps its own type, while a new one draws 0 to 3, where 0 stands for no
  // type.
  const int code = found.found ? found.found->SummaryBillTypeCode() : static_cast<int>(rng.Between(0, 3));
  // A stored code outside 1 to 3 gives an empty name instead of reading beyond the table. The
  // names are Chinese, hence fromUtf8 and not fromLatin1.
  const QString typeName = QString::fromUtf8(code >= 1 && code <= 3 ? types[code] : "");
  const QString what = QStringLiteral("template %1 %2 %3/%4").arg(content, found.found ? QStringLiteral("changed") : QStringLiteral("added"), e.debit, e.credit);
  // The editor's save: what it asks first, then the write.
  if (const auto problem = SimpleTemplateChecks::CheckSave(e)) return {what, QStringLiteral("refused: ") + problem->message, false, {}};
  const bool saved = SimpleTemplateRecord::Save(e, typeName, content);
  return {what, saved ? QStringLiteral("saved") : QStringLiteral("failed"), saved, {}};
}

StepResult Simple(WalkRng& rng, Session& session) {
  SimpleEntry::Form form;
  form.templateContent = rng.Pick(std::vector<QString>{QStringLiteral("提现"), QStringLiteral("付手续费"), QStringLiteral("收货款")});
  QString hostile;
  if (rng.Chance(20)) {
    hostile = rng.Pick(std::vector<QString>{QStringLiteral("no template"), QStringLiteral("no explanation"),
                                            QStringLiteral("amount text"), QStringLiteral("other month"),
                                            QStringLiteral("no details")});
  }
  // The accounts are read before the "no template" case replaces the name below, so that form
  // carries real accounts under an unknown name. If the template is gone, both accounts stay empty
  // and the form is still sent to Save.
  const auto found = ModSummaryAccountant::GetSummaryAccountant(form.templateContent);
  if (found.found) {
    form.debitAccount = found.found->SummaryDebitAccountCode();
    form.creditAccount = found.found->SummaryCreditAccountCode();
  }
  if (hostile == QLatin1String("no template")) form.templateContent = QStringLiteral("没有的业务");
  form.enterDate = PlausibleDate(rng, session.Year());
  // A January date moved back a month also lands in the previous year.
  if (hostile == QLatin1String("other month")) form.enterDate = form.enterDate.addMonths(rng.Chance(50) ? 1 : -1);
  form.explanation = hostile == QLatin1String("no explanation") ? QString() : QStringLiteral("简单%1").arg(rng.Between(1, 99));
  form.attachment = QStringLiteral("1");
  SimpleEntry::SetAmount(form, hostile == QLatin1String("amount text") ? QStringLiteral("abc") : Money(PlausibleAmount(rng)));
  SimpleEntry::RefreshMarkers(form);
  // A side whose account needs line details gets them as the "..." dialog fills them.
  const bool details = !form.lines[0].accountCode.isEmpty() || !form.lines[1].accountCode.isEmpty();
  // Leaving the details out only matters where an account needs them; with other accounts the form
  // is an ordinary one, though still labelled "no details".
  if (details && hostile != QLatin1String("no details")) {
    SimpleEntry::FillLines(form);
    for (SimpleEntry::LineRecord& line : form.lines) {
      if (!SimpleEntry::NeedsLineDetails(line.accountCode)) continue;
      // Padded to four digits, so a draw of 3 gives K0003.
      line.customerId = QStringLiteral("K%1").arg(rng.Between(1, 4), 4, 10, QLatin1Char('0'));
      line.businessNo = QStringLiteral("WK%1").arg(rng.Between(1, 4));
    }
  }
  const QString what = QStringLiteral("%1 %2 %3 %4/%5").arg(form.templateContent, form.enterDate.toString(Qt::ISODate), form.amount,
                                                            form.debitAccount, form.creditAccount) +
                       (hostile.isEmpty() ? QString() : QStringLiteral(" (") + hostile + QLatin1Char(')'));
  const SimpleEntry::SaveResult r = SimpleEntry::Save(form);
  static const char* kinds[] = {"saved", "refused", "failed"};
  return {what, QString::fromLatin1(kinds[static_cast<int>(r.kind)]), r.Saved(), {}};
}

StepResult Journal(WalkRng& rng, Session& session) {
  std::vector<qint64> records;
  const auto rows = Database::GetRecordset(QStringLiteral("SELECT SVM_MasterId FROM TBL_ServiceMaster ORDER BY SVM_MasterId"));
  // If the query fails there are no rows to read, the list stays empty and the step adds a new
  // record.
  for (int r = 0; rows && r < rows->RecordCount(); ++r) records.push_back(rows->Value(r, 0).ToInt64());
  QString hostile;
  // The journal's window takes a date only past its own check: a record dated in a closed month
  // is refused there, before anything is written.
  const auto dateRefused = [](const ClsServiceMaster& record, const QString& what) -> std::optional<StepResult> {
    if (ServiceEntry::CheckBillDate(record.EnterDate)) return std::nullopt;
    return StepResult{what + QLatin1Char(' ') + record.EnterDate.toString(Qt::ISODate), QStringLiteral("date refused"), false, {}};
  };
  // With records present, 55 in 100 steps add one, about 29 change one (65% of the remaining 45)
  // and about 16 delete one.
  if (records.empty() || rng.Chance(55)) {
    const ClsServiceMaster record = JournalRecord(rng, session.Year(), hostile);
    if (auto refused = dateRefused(record, QStringLiteral("new %1").arg(record.BillType))) return *refused;
    const ModInputService::InsertResult r = ModInputService::InsertServiceMaster(record);
    return {QStringLiteral("new %1 %2%3").arg(record.BillType).arg(record.EnterDate.toString(Qt::ISODate),
                                                                     hostile.isEmpty() ? QString() : QStringLiteral(" (") + hostile + QLatin1Char(')')),
            JournalOutcome(r.outcome), r.outcome == ModInputService::Outcome::Written, {}};
  }
  const qint32 id = static_cast<qint32>(rng.Pick(records));
  if (rng.Chance(65)) {
    // The replacement is drawn from scratch, so the kind may change along with the date and the
    // lines. Only the new date is checked here.
    const ClsServiceMaster record = JournalRecord(rng, session.Year(), hostile);
    if (auto refused = dateRefused(record, QStringLiteral("change %1 to").arg(id))) return *refused;
    const ModInputService::Outcome o = ModInputService::UpdateServiceMaster(id, record);
    return {QStringLiteral("change %1 to %2%3").arg(id).arg(record.EnterDate.toString(Qt::ISODate),
                                                            hostile.isEmpty() ? QString() : QStringLiteral(" (") + hostile + QLatin1Char(')')),
            JournalOutcome(o), o == ModInputService::Outcome::Written, {}};
  }
  // A deletion brings no new date, so it goes to the service without the window's date check.
  const ModInputService::Outcome o = ModInputService::DeleteServiceMaster(id);
  return {QStringLiteral("delete %1").arg(id), JournalOutcome(o), o == ModInputService::Outcome::Written, {}};
}

StepResult Adjust(WalkRng& rng, Session&) {
  QString what;
  bool rateChanged = false;
  if (rng.Chance(60)) {
    const auto usd = Database::GetRecordset(QStringLiteral("SELECT RAT_Serial, RAT_Date FROM TBL_Rate WHERE Rat_Code = 'USD'"));
    if (usd && usd->RecordCount() > 0) {
      RateEntry entry;
      entry.mode = QStringLiteral("EDIT");
      // Serial and date are taken from the stored row, so the edit aims at that row and leaves its
      // date alone.
      entry.serial = usd->Value(0, 0).ToString();
      entry.code = QStringLiteral("USD");
      entry.name = QStringLiteral("美元");
      entry.date = usd->Value(0, 1).ToDate();
      entry.rate = rng.Pick(std::vector<QString>{QStringLiteral("6.8346"), QStringLiteral("6.9"), QStringLiteral("6.75"),
                                                 QStringLiteral("7.1234")});
      // This tells whether the save went through, not whether the figure differs: drawing the
      // stored rate again still counts.
      rateChanged = ModRateEntry::SaveRate(entry).saved;
      what = QStringLiteral("rate ") + entry.rate + (rateChanged ? QString() : QStringLiteral(" not saved")) + QStringLiteral(", ");
    }
  }
  AdjustRateRun::Settings settings{QStringLiteral("550302"), QStringLiteral("结转汇兑损益"), QStringLiteral("记账")};
  if (rng.Chance(10)) settings.accountCode = QStringLiteral("1001");  // no gain-and-loss account: refused
  const bool post = rng.Chance(50);
  const AdjustRateRun::Result r = AdjustRateRun::Generate(settings, post);
  static const char* names[] = {"no period", "failed", "refused", "zero", "saved"};
  // A run that ends in zero has completed as well, so it is checked against the rate like a saved
  // one. After any other outcome the check is skipped, but a saved rate still makes the step a
  // change.
  const bool ran = r.outcome == AdjustRateRun::Outcome::Saved || r.outcome == AdjustRateRun::Outcome::Zero;
  return {what + QStringLiteral("period %1 on %2%3").arg(r.period).arg(settings.accountCode, post ? QStringLiteral(" posted") : QString()),
          QString::fromLatin1(names[static_cast<int>(r.outcome)]) + (r.masterIds.empty() ? QString() : QStringLiteral(" %1 vouchers").arg(r.masterIds.size())),
          rateChanged || ran,
          ran ? LedgerInvariants::RevaluedAtRate(r.period) : QStringList()};
}

StepResult Transfer(WalkRng& rng, Session&) {
  std::vector<ClsAutoBillMaster> schemes;
  const auto headers = ModAutoBill::GetAutoBillMasters();
  for (const ClsAutoBillMaster& header : headers.value_or(std::vector<ClsAutoBillMaster>{})) {
    // The list supplies the IDs, and each scheme is then loaded by its own; one that can't be
    // loaded is left out of the run.
    if (auto scheme = ModAutoBill::GetAutoBillMaster(header.ID)) schemes.push_back(std::move(*scheme));
  }
  if (schemes.empty()) return {QString(), QStringLiteral("no scheme"), false, {}};
  // The drawn scheme is copied into the new list before the old content is replaced.
  if (rng.Chance(50)) schemes = {rng.Pick(schemes)};
  const bool post = rng.Chance(40);
  const ModAutoBill::GenerationResult r = ModAutoBill::GenerateAutoBills(schemes, post);
  static const char* names[] = {"outside", "no amount", "generated", "save failed", "period moved", "failed"};
  QStringList outcomes;
  bool changes = false;
  for (const ModAutoBill::SchemeResult& s : r.Schemes) {
    outcomes << s.Name + QLatin1Char(' ') + QString::fromLatin1(names[static_cast<int>(s.Result)]);
    // One scheme is enough: "generated" next to "save failed" still reports a change, and so does
    // "no amount".
    changes = changes || s.Result == ModAutoBill::SchemeResult::Outcome::Generated ||
              s.Result == ModAutoBill::SchemeResult::Outcome::NoAmount;
  }
  if (r.NotAllowed) outcomes << QStringLiteral("not allowed");
  QStringList run;
  // The names come from the schemes asked for, not from the results, so the step still says what
  // was tried when the run returns no results.
  for (const ClsAutoBillMaster& s : schemes) run << s.Name;
  return {run.join(QLatin1Char(',')) + (post ? QStringLiteral(" posted") : QString()), outcomes.join(QStringLiteral(", ")), changes, {}};
}

}  // namespace Walk::WalkEntries
