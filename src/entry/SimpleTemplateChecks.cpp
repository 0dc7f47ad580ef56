/*
 * Judges the boxes of the simple template editor and answers with the first problem found, or
 * nothing when the entries pass. CheckSave chains the three checks from cheap to costly: the form
 * of the code texts, then presence and the lookups in the template store and the chart, then the
 * leaf test. The lookups answer in three states, so a failed read becomes the internal error and
 * not a verdict on the entry.
 */
#include "entry/SimpleTemplateChecks.h"

#include "accounts/AccountLookups.h"
#include "widgets/NumberBox.h"
#include "entry/SummaryAccountantStore.h"
#include "platform/Prompter.h"

namespace SimpleTemplateChecks {
namespace {

constexpr int kNameLength = 17;

Problem Refuse(const char* message, Box focus, bool emptyBox = false) {
  return {QString::fromUtf8(message), Msg::OKOnly + Msg::Exclamation, focus, false, emptyBox};
}

Problem InternalError() { return {QStringLiteral("程序发生内部错误！"), Msg::OKOnly, Box::None, false, false}; }

}  // namespace

QString CodeKeyMessage(Box box) {
  return box == Box::Credit ? QStringLiteral("贷方科目代码只能为数字！") : QStringLiteral("借方科目代码只能为数字！");
}

// Both codes are tested as typed, without the trimming the later checks do. The debit code goes
// first, so with two bad codes the debit one is reported.
std::optional<Problem> CheckCodes(const Entries& entries) {
  if (!ModCommon::IsNumberText(entries.debit)) {
    return Problem{QStringLiteral("借方科目只能为数字！"), Msg::OKOnly, Box::Debit, true, false};
  }
  if (!ModCommon::IsNumberText(entries.credit)) {
    return Problem{QStringLiteral("贷方科目只能为数字！"), Msg::OKOnly, Box::Credit, true, false};
  }
  return std::nullopt;
}

std::optional<Problem> CheckData(const Entries& entries) {
  const QString content = entries.content.trimmed();
  const QString debit = entries.debit.trimmed();
  const QString credit = entries.credit.trimmed();
  if (content.isEmpty()) return Refuse("请输入模板内容。", Box::Content);
  if (debit.isEmpty()) return Refuse("请输入借方科目编号。", Box::Debit);
  if (credit.isEmpty()) return Refuse("请输入贷方科目编号。", Box::Credit);
  std::optional<bool> taken = false;
  // The store is asked in the two known modes. EDIT passes the template's own id along, so that
  // keeping its content unchanged is no duplicate; in another mode `taken` stays false and the
  // content passes.
  if (entries.mode == kNew) {
    taken = ModSummaryAccountant::ContentExists(content);
  } else if (entries.mode == kEdit) {
    taken = ModSummaryAccountant::ContentUsedByOther(content, entries.editedId);
  }
  if (!taken) return InternalError();
  if (*taken) return Refuse("模板内容已存在。", Box::Content);
  // A chart that cannot be read tells nothing of the codes: no "不存在" for it.
  const std::optional<bool> debitExists = ModAccount::AccountExistsChecked(debit);
  if (!debitExists) return InternalError();
  if (!*debitExists) return Refuse("该借方科目编号不存在，请重新输入。", Box::Debit, true);
  const std::optional<bool> creditExists = ModAccount::AccountExistsChecked(credit);
  if (!creditExists) return InternalError();
  if (!*creditExists) return Refuse("贷方科目编号不存在，请重新输入。", Box::Credit, true);
  return std::nullopt;
}

std::optional<Problem> CheckLeaves(const Entries& entries) {
  for (const auto& [code, box] : {std::pair{entries.debit, Box::Debit}, std::pair{entries.credit, Box::Credit}}) {
    const std::optional<bool> leaf = ModAccount::IsLeafAccountChecked(code.trimmed());
    if (!leaf) return InternalError();
    if (!*leaf) return Problem{QStringLiteral("请选择它的一个子级科目"), Msg::OKOnly, box, false, false};
  }
  return std::nullopt;
}

// The order matters to the user: one problem is shown at a time, and the leaf test comes last
// because it presumes accounts already found to exist.
std::optional<Problem> CheckSave(const Entries& entries) {
  if (auto problem = CheckCodes(entries)) return problem;
  if (auto problem = CheckData(entries)) return problem;
  return CheckLeaves(entries);
}

QString CutName(const QString& name) { return name.left(kNameLength); }

QString ShownName(const QString& code) { return CutName(ModAccount::GetAccountName(code.trimmed())); }

}  // namespace SimpleTemplateChecks
