/*
 * Builds one two-line voucher from a filled-in form and stores it. Save asks for the right, runs
 * CheckData, looks up the template, lets DirectVoucher or DetailVoucher build the voucher, and
 * hands it to CurrentPeriodWrite::Store together with a rule that judges the lines again through
 * DetailRefusal. The shared state is the caller's Form: SetAmount, FillLines and RefreshMarkers
 * keep its two line records in step with its fields. An account code in either record is what
 * sends Save down the detail route, so these helpers also decide how the next voucher is built.
 */
#include "entry/SimpleEntry.h"

#include <QDateTime>
#include <memory>
#include <variant>
#include <vector>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/FigureText.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/User.h"
#include "data/VbFormat.h"
#include "entry/CurrentPeriodWrite.h"
#include "entry/SummaryAccountantStore.h"
#include "platform/Prompter.h"
#include "vouchers/BillDate.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/EditorRules.h"
#include "vouchers/EditorWriters.h"
#include "vouchers/VoucherNotice.h"

namespace SimpleEntry {

namespace {

const QString kFailedRetry = QStringLiteral("保存失败，请重试。");
const QString kFailed = QStringLiteral("保存失败！");
const QString kOutsidePeriod = QStringLiteral("输入的日期不在当前期间");

// Shows the text and hands the same text back, so whoever receives the Refusal passes it on
// without showing it again. DetailRefusal has to stay silent and therefore builds its Refusal
// directly.
Refusal Warn(const QString& text, Focus focus) {
  ModCommon::ShowMsg(text, Msg::OKOnly | Msg::Exclamation);
  return Refusal{text, focus};
}

SaveResult Refused(const Refusal& refusal) {
  SaveResult result;
  result.kind = SaveResult::Kind::Refused;
  result.refusal = refusal;
  return result;
}

// The result carries no refusal, so a caller tells a failure from a refusal by its kind. The icon
// is a parameter because the two save routes show different ones.
SaveResult Failed(const QString& text, int icon) {
  ModCommon::ShowMsg(text, Msg::OKOnly | icon);
  SaveResult result;
  result.kind = SaveResult::Kind::Failed;
  return result;
}

// An unexpected error outside the write: logged the way the window's error path logs it.
SaveResult FailedUnexpectedly(const QString& what) {
  // Three fields parted by tabs: the window, the cause and the local time. The cause goes to the
  // log only; the user sees the general kFailed text.
  ModLog::WriteErrorLog(QStringLiteral("frmBillSimple\t") + what + QLatin1Char('\t') +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  return Failed(kFailed, Msg::Information);
}

// A line record's amount text: empty is 0; a text that is no number reads as 0 too, so that the
// line checks, not a conversion error, refuse it.
double AmountOf(const QString& text) {
  if (text.trimmed().isEmpty()) return 0;
  // ReadAmount gives nothing for a text like "1.2.3", which value_or turns into 0. Any other
  // figure is rounded to cents here, so "1234.567" reaches the line as 1234.57.
  return Amount::Round(ReadAmount(text).value_or(0), 2);
}

QString MissingTemplate(const QString& content) {
  return QStringLiteral("业务（") + content + QStringLiteral("）不存在，可能已被删除，请确认。");
}

// The header every simple voucher gets. Its id and number are taken where it is written.
ClsBillMaster NewHeader(const Form& form, qint16 type, qint16 attachment) {
  ClsBillMaster bill;
  bill.BillType = type;
  bill.Attachment = attachment;
  bill.EnterDate = form.enterDate;
  bill.Enter = ModUser::GetCurrentUserName();
  bill.Status = 0;
  bill.RedBlue = 0;
  return bill;
}

// A blank field counts as 0. Nothing comes back for a text that is no number or does not fit 16
// bits, and both builders stop the save on that instead of storing a wrong count.
std::optional<qint16> AttachmentOf(const Form& form) {
  const QString text = form.attachment.trimmed();
  if (text.isEmpty()) return qint16(0);
  const std::optional<double> value = ReadAmount(text);
  if (!value) return std::nullopt;
  const double rounded = ModFormat::VbRound(*value, 0);
  // The range is tested on the rounded double before the cast, because converting a double that
  // qint16 cannot hold is undefined in C++. So "32767.4" rounds to 32767 and passes, while "40000"
  // gives nothing.
  if (rounded < -32768 || rounded > 32767) return std::nullopt;
  return qint16(rounded);
}

// Makes a new line object that the voucher shares. The code is trimmed and the amounts pass
// through AmountOf; the other values go over unchanged, and detailText is not carried over at all.
ClsBillMaster::Line LineOf(const LineRecord& record) {
  auto line = std::make_shared<ClsBillDetail>();
  line->SetExplanation(record.explanation);
  line->SetAccountCode(record.accountCode.trimmed());
  line->SetDebitAmount(AmountOf(record.debit));
  line->SetCreditAmount(AmountOf(record.credit));
  line->SetCurrencyDebit(record.currencyDebit);
  line->SetCurrencyCredit(record.currencyCredit);
  line->SetRate(record.rate);
  line->SetQuantityDebit(record.quantityDebit);
  line->SetQuantityCredit(record.quantityCredit);
  line->SetUnitPrice(record.unitPrice);
  line->SetDepartmentID(record.departmentId);
  line->SetClerkID(record.clerkId);
  line->SetProjectID(record.projectId);
  line->SetCustomerID(record.customerId);
  line->SetBankBillCode(record.bankBillCode);
  line->SetCheckNo(record.checkNo);
  // A missing business number is set as Null, not as an empty text. DetailRefusal later asks
  // whether this value's text is empty.
  line->SetMasterNewNo(record.businessNo.isEmpty() ? DbValue::Null() : DbValue(record.businessNo));
  return line;
}

// Trims just as LineOf does, so a code made of blanks counts as no account both when Save picks
// the route and on the finished line.
bool HasAccount(const LineRecord& record) { return !record.accountCode.trimmed().isEmpty(); }

// Currency, quantities, items and numbers were typed for one account and mean nothing on another;
// the explanation and the amounts belong to the voucher and stay.
void DropDetails(LineRecord& line) {
  // Starting from a fresh record means a field added to LineRecord later is dropped unless it is
  // copied here. The account code is lost too, so the caller has to set it afterwards, as
  // RefreshMarkers does.
  LineRecord kept;
  kept.explanation = line.explanation;
  kept.debit = line.debit;
  kept.credit = line.credit;
  line = std::move(kept);
}

// Without line details: the two lines come from the fields, after the template and chart checks.
std::variant<ClsBillMaster, SaveResult> DirectVoucher(const Form& form, const ClsSummaryAccountant& summary) {
  const std::optional<qint16> attachment = AttachmentOf(form);
  if (!attachment) return FailedUnexpectedly(QStringLiteral("attachment count out of range"));
  const QString debitCode = form.debitAccount.trimmed();
  const QString creditCode = form.creditAccount.trimmed();
  const std::optional<bool> debitLeaf = ModAccount::IsLeafAccountChecked(debitCode);
  const std::optional<bool> creditLeaf = ModAccount::IsLeafAccountChecked(creditCode);
  // This must come before the answers are dereferenced below. It also keeps a chart that could not
  // be read from being told to the user as a template with wrong accounts.
  if (!debitLeaf || !creditLeaf) return FailedUnexpectedly(QStringLiteral("chart not readable"));
  if (debitCode.isEmpty() || creditCode.isEmpty() || !*debitLeaf || !*creditLeaf) {
    return Refused(Warn(QStringLiteral("业务（") + form.templateContent +
                            QStringLiteral("）中对应的借方科目或贷方科目不是最明细的科目。") + QChar(13) +
                            QStringLiteral("请先到简易模板里修改这条模板对应的科目。"),
                        Focus::None));
  }
  // Both codes are already trimmed, so two that differ only in surrounding blanks count as the
  // same account.
  if (debitCode == creditCode) return Refused(Warn(QStringLiteral("科目代码重复，请重新输入。"), Focus::None));

  ClsBillMaster bill = NewHeader(form, summary.SummaryBillTypeCode(), *attachment);
  const QString explanation = form.explanation.trimmed();
  const double amount = AmountOf(form.amount);
  LineRecord debit;
  debit.explanation = explanation;
  debit.accountCode = debitCode;
  // The amount is rounded once and the credit line copies this very text, so both sides read back
  // to the same figure. For example "1234.5" becomes "1234.50" on the debit and on the credit
  // line, and the voucher balances.
  debit.debit = QString::number(amount, 'f', 2);
  LineRecord credit;
  credit.explanation = explanation;
  credit.accountCode = creditCode;
  credit.credit = debit.debit;
  bill.AddBillDetail(LineOf(debit));
  bill.AddBillDetail(LineOf(credit));
  return bill;
}

// With line details: the lines as the records hold them, each checked; lines without an account
// are left out.
std::variant<ClsBillMaster, SaveResult> DetailVoucher(const Form& form, const ClsSummaryAccountant& summary) {
  const std::optional<qint16> attachment = AttachmentOf(form);
  if (!attachment) return Failed(QStringLiteral("保存失败。"), Msg::Exclamation);
  ClsBillMaster bill = NewHeader(form, summary.SummaryBillTypeCode(), *attachment);
  // Same order as form.lines, debit at 0 and credit at 1, so one index serves both arrays.
  const std::array<QString, 2> picked{form.debitAccount.trimmed(), form.creditAccount.trimmed()};
  for (std::size_t side = 0; side < form.lines.size(); ++side) {
    // A copy: the corrections below shape only the voucher, and the form's own records stay as
    // they were when a check refuses the save.
    LineRecord record = form.lines[side];
    // The explanation may have been corrected since "..." copied it into the lines; a line that
    // never got one still asks for its details.
    if (!record.explanation.isEmpty()) record.explanation = form.explanation;
    // A side switched to an account without line details after "..." lost its code with them;
    // it is that account's plain line, as "..." would have written it.
    if (!record.explanation.isEmpty() && !HasAccount(record)) record.accountCode = picked[side];
    ClsBillMaster::Line line = LineOf(record);
    // CheckDetail lets a line pass that has no explanation, no account and no amount. Such a blank
    // line reaches the next test without a message and is left out there; a half-filled one is
    // refused here.
    if (const std::optional<Refusal> refusal = CheckDetail(*line)) return Refused(*refusal);
    if (!line->AccountCode().isEmpty() && line->AccountCode() != QLatin1String("0")) bill.AddBillDetail(line);
  }
  // Runs last because it needs the totals of the lines really added. If one side was left out, the
  // other line alone has to balance, so a plain debit of 100 without its credit is refused here.
  if (const std::optional<Refusal> refusal = CheckVoucher(bill)) return Refused(*refusal);
  return bill;
}

}  // namespace

QString Heading(const Form& form) {
  return form.templateContent.isEmpty() ? kNoTemplate : form.templateContent;
}

// Skips leading blanks, takes at most one sign, then digits with at most one point. "-12.5.3"
// gives -12.5 because the second point ends the number, and "-." gives 0 because no digit was
// seen.
double LeadingNumber(const QString& text) {
  int i = 0;
  const int n = int(text.size());
  while (i < n && text.at(i).isSpace()) ++i;
  QString number;
  if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) number += text.at(i++);
  bool point = false;
  bool digits = false;
  for (; i < n; ++i) {
    const QChar c = text.at(i);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      number += c;
      digits = true;
    } else if (c == QLatin1Char('.') && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  return number.toDouble();
}

std::optional<double> ReadAmount(const QString& text) {
  const std::optional<QString> grouped = FigureText::WithoutSeparators(text);
  if (!grouped || grouped->isEmpty()) return std::nullopt;
  const QString& plain = *grouped;
  for (const QChar c : plain) {
    if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+'))) return std::nullopt;
  }
  bool ok = false;
  const double value = plain.toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// A code for which no account is found counts as needing no details. A caller that must tell the
// two cases apart has to look the account up first, as RefreshMarkers does.
bool NeedsLineDetails(const QString& code) {
  const std::optional<ClsAccount> account = ModAccount::GetAccount(code);
  return account && NeedsLineDetails(*account);
}

// These conditions mirror the ones DetailRefusal tests one by one, and the two must change
// together. One added only here would ask for details that are never checked; one added only there
// would refuse lines that never got a marker.
bool NeedsLineDetails(const ClsAccount& account) {
  return account.RateType() == 1 || account.RateType() == 2 || account.IsCustomerCheck() ||
         account.IsDepartmentCheck() || account.IsEmployeeCheck() || account.IsProjectCheck() ||
         account.IsQuantityCheck() || account.AccountWLHS() == QLatin1String("True");
}

QString LineDetailsRefusal() { return QStringLiteral("当前科目有辅助核算，请到一般凭证输入中输入！"); }

bool RefuseLineDetails(const QString& code) {
  if (!NeedsLineDetails(code)) return false;
  ModCommon::ShowMsg(LineDetailsRefusal(), Msg::OKOnly | Msg::Information);
  return true;
}

// This also wipes the account codes that select the detail route. While accounts are still picked,
// RefreshMarkers has to follow to put the needed ones back, as at the end of Save.
void ClearLines(Form& form) { form.lines = {}; }

void RefreshMarkers(Form& form) {
  const std::array<QString, 2> codes{form.debitAccount.trimmed(), form.creditAccount.trimmed()};
  for (int side = 0; side < 2; ++side) {
    const QString& code = codes[side];
    LineRecord& line = form.lines[side];
    if (code.isEmpty()) {
      if (!line.accountCode.trimmed().isEmpty()) DropDetails(line);
      line.accountCode.clear();
      continue;
    }
    if (!ModAccount::GetAccount(code)) continue;
    // The comparison must come before the marker is rewritten below, or a changed account would go
    // unnoticed and keep the old one's details. An account without line details leaves the marker
    // empty, so a later call finds a difference again and drops the details once more.
    if (line.accountCode.trimmed() != code) DropDetails(line);
    line.accountCode = NeedsLineDetails(code) ? code : QString();
  }
}

void SetAmount(Form& form, const QString& text) {
  form.amount = text;
  form.lines[0].debit = text;
  const QString trimmed = text.trimmed();
  // The test is on the text, not the value: a blank or "0.00" leaves the debit line's credit
  // alone, while any other text, even "0", empties it.
  if (!trimmed.isEmpty() && trimmed != QLatin1String("0.00")) form.lines[0].credit.clear();
  form.lines[1].credit = text;
}

// Unlike RefreshMarkers, this writes the codes whether or not the accounts need details. Until
// RefreshMarkers runs again, the codes left here make Save take the detail route.
void FillLines(Form& form) {
  form.lines[0].explanation = form.explanation;
  form.lines[0].accountCode = form.debitAccount.trimmed();
  form.lines[0].debit = form.amount;
  form.lines[1].explanation = form.explanation;
  form.lines[1].accountCode = form.creditAccount.trimmed();
  form.lines[1].credit = form.amount;
}

// The first check that fails ends the run, so the order decides which message the user gets. The
// date checks come last because they ask outside the form.
std::optional<Refusal> CheckData(const Form& form) {
  // Compares the heading, so a template whose content is the same text as kNoTemplate also counts
  // as none chosen.
  if (Heading(form) == kNoTemplate) return Warn(QStringLiteral("请选择业务。"), Focus::None);
  if (form.explanation.trimmed().isEmpty()) return Warn(QStringLiteral("请输入摘要。"), Focus::None);
  // An amount that rounds to no cent would store a voucher of zeros.
  if (form.amount.isEmpty() || Amount::Round(LeadingNumber(form.amount), 2) == 0) {
    return Warn(QStringLiteral("请输入金额。"), Focus::Amount);
  }
  // Asked before ReadAmount, which gives nothing for a misplaced comma too and would lead to the
  // less exact message.
  if (!FigureText::WithoutSeparators(form.amount)) return Warn(FigureText::MisplacedCommaText(form.amount), Focus::Amount);
  if (!ReadAmount(form.amount)) return Warn(QStringLiteral("金额必须输入数字。"), Focus::Amount);
  if (!ModBill::CheckBillDate(form.enterDate)) return Refusal{QString(), Focus::EnterDate};
  // An unread period has been told: a refusal of the date would name the wrong cause.
  const std::optional<int> period = ModAccountWrap::AccountWrap().ReadCurrentRange(false);
  if (!period) return Refusal{QString(), Focus::None};
  if (form.enterDate.month() != *period) return Warn(kOutsidePeriod, Focus::EnterDate);
  return std::nullopt;
}

namespace {

// The line checks on the account the chart holds under the line's code (`account`: nothing when
// there is none), not shown.
std::optional<Refusal> DetailRefusal(const ClsBillDetail& line, const std::optional<ClsAccount>& account) {
  const QString code = line.AccountCode();
  const bool noAccount = code.isEmpty() || code == QLatin1String("0");
  const bool noAmount = line.DebitAmount() == 0 && line.CreditAmount() == 0;
  if (line.Explanation().isEmpty() && noAccount && noAmount) return std::nullopt;
  // Focus has no value for the credit side, so a refusal built here points at the debit button
  // even when the credit line is at fault.
  const auto detail = [](const QString& text) { return Refusal{text, Focus::DebitDetailButton}; };
  if (line.Explanation().isEmpty() || noAccount) return detail(QStringLiteral("请输入辅助核算。"));
  // The tests below dereference the account, so this one has to stay ahead of them. A failed read
  // does not arrive here as a missing account, because CheckDetail sorts it out first.
  if (!account) return detail(QStringLiteral("该科目代码不存在，请重新输入。"));
  if (!account->IsLeave()) return detail(code + QStringLiteral("科目代码不是最子级科目，请重新输入。"));
  if (noAmount) return Refusal{QStringLiteral("请输入金额。"), Focus::Amount};
  const QString name = QStringLiteral("科目") + account->AccountName();
  // A figure on either side is enough: a currency debit of 100 with a currency credit of 0 passes,
  // and only 0 on both is refused. The quantity test works the same way.
  if ((account->RateType() == 1 || account->RateType() == 2) && line.CurrencyDebit() == 0 &&
      line.CurrencyCredit() == 0) {
    return detail(name + QStringLiteral("按外币核算，请输入辅助核算的外币金额。"));
  }
  if (account->IsQuantityCheck() && line.QuantityDebit() == 0 && line.QuantityCredit() == 0) {
    return detail(name + QStringLiteral("按数量核算，请输入辅助核算的数量。"));
  }
  if (account->IsCustomerCheck() && line.CustomerID().isEmpty()) {
    // The party has no box of its own: the user is told where it goes.
    return detail(name +
                  QStringLiteral("按往来单位或个人核算，请输入辅助核算的往来单位或个人（点击该科目右边的“...”输入）。"));
  }
  if (account->IsDepartmentCheck() && line.DepartmentID().isEmpty()) {
    return detail(name + QStringLiteral("按部门核算，请输入辅助核算的部门代码。"));
  }
  if (account->IsEmployeeCheck() && line.ClerkID().isEmpty()) {
    return detail(name + QStringLiteral("按职员核算，请输入辅助核算的职员代码。"));
  }
  if (account->IsProjectCheck() && line.ProjectID().isEmpty()) {
    return detail(name + QStringLiteral("按项目核算，请输入辅助核算的项目代码。"));
  }
  if (account->AccountWLHS() == QLatin1String("True") && line.MasterNewNo().ToString().isEmpty()) {
    return detail(name + QStringLiteral("按项目核算，请输入辅助核算的业务编号。"));
  }
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> CheckDetail(const ClsBillDetail& line) {
  const QString code = line.AccountCode();
  const bool named = !code.isEmpty() && code != QLatin1String("0");
  // The chart is asked only for a real code. For an empty one or "0" a default lookup stands in,
  // since DetailRefusal finishes with such a line before it looks at the account.
  const StoreLookup<ClsAccount> account = named ? ModAccount::LookUpAccount(code) : StoreLookup<ClsAccount>{};
  // A chart that cannot be read tells nothing of the account: said as what it is.
  if (account.failed) {
    return Warn(ModCommon::ReadFailureText(kFailedRetry, QStringLiteral("SimpleEntry.CheckDetail")), Focus::None);
  }
  const std::optional<Refusal> refusal = DetailRefusal(line, account.found);
  // The message is shown here and not in DetailRefusal, because the rule in Save uses the same
  // checks during the write and only passes their text on.
  if (refusal) return Warn(refusal->message, refusal->focus);
  return std::nullopt;
}

std::optional<Refusal> CheckVoucher(const ClsBillMaster& bill) {
  const double debit = bill.DebitSum();
  const double credit = bill.CreditSum();
  // Totals of exactly 999999999999 still pass. Size is judged before balance, so a voucher that is
  // both too large and unequal is told as too large.
  if (credit > 999999999999.0 || debit > 999999999999.0) {
    return Warn(QStringLiteral("凭证金额过大,系统不支持。"), Focus::DebitDetailButton);
  }
  if (!Amount::Equal(debit, credit)) return Warn(QStringLiteral("借贷金额不相等，请核对。"), Focus::DebitDetailButton);
  return std::nullopt;
}

SaveResult Save(Form& form) {
  if (!ModRights::Check(ModRights::Operation::EnterVoucher)) return Refused(Refusal{ModRights::kRefusal, Focus::None});
  if (const std::optional<Refusal> refusal = CheckData(form)) return Refused(*refusal);
  // Fixed once, before anything is built, so that the builder, the statements and the closing
  // message all follow the same route. A code in one of the two records is enough.
  const bool withDetails = HasAccount(form.lines[0]) || HasAccount(form.lines[1]);

  const StoreLookup<ClsSummaryAccountant> summary = ModSummaryAccountant::GetSummaryAccountant(form.templateContent);
  // A failed read must be asked about before found, or it would be told to the user as a deleted
  // template.
  if (summary.failed) {
    return withDetails ? Failed(QStringLiteral("保存失败。"), Msg::Exclamation)
                       : FailedUnexpectedly(QStringLiteral("template not readable"));
  }
  if (!summary.found) return Refused(Warn(MissingTemplate(form.templateContent), Focus::None));

  std::variant<ClsBillMaster, SaveResult> built =
      withDetails ? DetailVoucher(form, *summary.found) : DirectVoucher(form, *summary.found);
  // A builder that stopped has already shown its message, so its result goes out unchanged.
  if (SaveResult* stop = std::get_if<SaveResult>(&built)) return *stop;
  // A reference and not a copy, because the id and number for the result are read from this same
  // object after the write.
  ClsBillMaster& bill = std::get<ClsBillMaster>(built);

  // Only lines with line details feed the current-account ledger; the direct route has none.
  const auto statements = [withDetails](const ClsBillMaster& stored) {
    return withDetails ? EditorWriters::InsertStatements(stored) : ModBill::InsertBillStatements(stored);
  };
  // Each line judged again as the chart holds its account in the write: another copy may have
  // turned it into one kept by an item since, which a line without details cannot give.
  const auto rule = [](const ClsBillDetail& line, const ClsAccount& account) {
    const std::optional<Refusal> refusal = DetailRefusal(line, account);
    // A line that passes answers with an empty text. A refusal added to DetailRefusal must
    // therefore carry a message, or it would look like a pass here.
    return refusal ? refusal->message : QString();
  };
  using CurrentPeriodWrite::Written;
  const Written written = CurrentPeriodWrite::Store(bill, statements, rule, "simple entry checked");
  // Of the steps listed, only Saved goes on past the switch, so the announcement and the clearing
  // below follow a stored voucher only. Without a default label, a compiler that checks enum
  // switches can point out a step added later.
  switch (written.step) {
    case Written::Step::Saved: break;
    case Written::Step::OutsidePeriod: return Refused(Warn(written.refusal, Focus::EnterDate));
    case Written::Step::Gone: return Refused(Warn(written.refusal, Focus::None));
    case Written::Step::Judged:
      // The lines' markers follow the accounts as they are now, so that "..." asks for the details.
      RefreshMarkers(form);
      return Refused(Warn(written.refusal, Focus::DebitDetailButton));
    case Written::Step::Unread: return Failed(written.refusal, Msg::Exclamation);
    case Written::Step::Unnumbered:
    case Written::Step::Failed:
      return Failed(ModCommon::FailureText(kFailedRetry, QStringLiteral("SimpleEntry.Save")), Msg::Exclamation);
    // No message is shown on this step, unlike the other failing ones, and the caller has only the
    // kind to go by.
    case Written::Step::Told: {
      SaveResult told;
      told.kind = SaveResult::Kind::Failed;
      return told;
    }
  }
  VoucherNotice::Announce();
  ModCommon::ShowMsg(QStringLiteral("保存成功。"), Msg::OKOnly | (withDetails ? Msg::Exclamation : Msg::Information));

  SaveResult result;
  result.kind = SaveResult::Kind::Saved;
  result.masterId = bill.MasterId;
  result.no = bill.no;
  result.billType = bill.BillType;
  // Has to be built before the form is cleared, since it reads the explanation and the amount from
  // it. An amount of "1234.5" appears in the list as "1,234.50".
  result.listLine = QStringLiteral("业务：") + form.explanation.trimmed() + QStringLiteral("    金额：") +
                    ModFormat::FormatNumber(AmountOf(form.amount), QStringLiteral("###,###,###,###,##0.00"));
  ClearLines(form);
  form.amount.clear();
  form.attachment.clear();
  // Must follow ClearLines: the emptied lines get back the codes of picked accounts that need
  // details, so the next voucher takes the detail route again. Explanation, date and accounts stay
  // in the form.
  RefreshMarkers(form);
  return result;
}

}  // namespace SimpleEntry
