/*
 * Judges the lines of a transfer scheme and turns the complete ones into records to store.
 * JudgeLine writes its verdict into RowState, and ValidateScheme and BuildDetails later take
 * complete lines by that mark, so it has to be set before either runs. The rules return the first
 * problem found with the place for the focus; an empty optional means that nothing was found.
 * Account lookup stands apart from them and reads the chart through ModAccount.
 */
#include "transfers/SchemeChecks.h"

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "data/VbFormat.h"
#include "platform/Prompter.h"
#include "transfers/ClsAutoBillDetail.h"

namespace SchemeChecks {
namespace {

bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

bool HasIllegal(const QString& text) {
  return !Blank(text) && (text.contains(QLatin1Char('\'')) || text.contains(QLatin1Char('%')));
}

bool IsTransferOut(int mode) { return mode == kOutOfBalance || mode == kOutOfMovement || mode == kOutByFormula; }

SchemeProblem OnGrid(const QString& message, int line = 0, int column = 0, int style = Msg::OKOnly) {
  return SchemeProblem{message, style, Focus{Focus::Field::Grid, line, column}};
}

// Every line of a group on the side of the group's first line.
bool OneSide(const std::vector<const SchemeLine*>& group) {
  // An empty group passes, since front() is only reached inside the loop.
  for (const SchemeLine* line : group) {
    if (line->Side != group.front()->Side) return false;
  }
  return true;
}

}  // namespace

// The order is tied to the Side numbers: SideOf and the grid both count positions in this list, so
// a label moved here changes what a line means.
const QStringList& SideLabels() {
  static const QStringList labels{QStringLiteral("借"), QStringLiteral("贷")};
  return labels;
}

// Tied to the Mode numbers in the same way.
const QStringList& ModeLabels() {
  static const QStringList labels{QStringLiteral("转入"), QStringLiteral("按比例转出余额"),
                                  QStringLiteral("按比例转出发生额"), QStringLiteral("按公式转出")};
  return labels;
}

// indexOf gives -1 for a text not in the list, which becomes 0, kNoSide; "贷" at index 1 becomes 2,
// kCredit.
int SideOf(const QString& label) { return static_cast<int>(SideLabels().indexOf(label)) + 1; }

int ModeOf(const QString& label) { return static_cast<int>(ModeLabels().indexOf(label)) + 1; }

bool IsEmpty(const SchemeLine& line) {
  return Blank(line.Explanation) && Blank(line.AccountText) && line.Side == kNoSide && line.Mode == kNoMode &&
         !line.Ratio.has_value();
}

// Differs from IsEmpty in the ratio alone: a line holding nothing but a ratio of 50 is blank yet
// not empty, so CheckLine still asks for its 摘要.
bool IsBlank(const SchemeLine& line) {
  return Blank(line.Explanation) && Blank(line.AccountText) && line.Side == kNoSide && line.Mode == kNoMode;
}

// Looks at the hidden cells as well, so a line that seems empty to the user can still count as
// holding something, even if only a row state.
bool HasAnyValue(const SchemeLine& line) {
  if (!IsEmpty(line)) return true;
  for (const QString* text : {&line.Formula, &line.DefaultFormula, &line.QuantityFormula, &line.CurrencyId,
                              &line.DetailId, &line.MasterId, &line.AccountCode, &line.ProjectId, &line.CustomerId,
                              &line.DepartId, &line.ClerkId, &line.RowState}) {
    if (!text->isEmpty()) return true;
  }
  return false;
}

// The rules run in column order, so the user is led through the line from left to right.
std::optional<LineProblem> CheckLine(const SchemeLine& line) {
  if (IsEmpty(line)) return std::nullopt;
  if (Blank(line.Explanation)) return LineProblem{QStringLiteral("请输入摘要。"), Col::kExplanation};
  if (Blank(line.AccountText)) return LineProblem{QStringLiteral("请输入科目代码。"), Col::kAccount};
  if (line.Side == kNoSide) return LineProblem{QStringLiteral("请选择借贷方向。"), Col::kSide};
  if (line.Mode == kNoMode) return LineProblem{QStringLiteral("请选择转账方式。"), Col::kMode};
  if (line.Ratio) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too. 0 is
    // refused and 100 passes.
    if (!(*line.Ratio > 0 && *line.Ratio <= 100)) return LineProblem{QStringLiteral("转账比例为1-100之间。"), Col::kRatio};
    return std::nullopt;
  }
  // From here on the line has no ratio, which only the formula mode may lack.
  if (line.Mode != kOutByFormula) return LineProblem{QStringLiteral("请输入转账比例。"), Col::kRatio};
  if (line.Formula.isEmpty()) return LineProblem{QStringLiteral("请输入转出公式。"), Col::kFormulaButton};
  return std::nullopt;
}

std::optional<LineProblem> JudgeLine(SchemeLine& line) {
  if (IsEmpty(line)) return std::nullopt;
  std::optional<LineProblem> problem = CheckLine(line);
  // An earlier verdict is overwritten, so a line that was complete and no longer passes drops out
  // of the save.
  line.RowState = problem ? kFailed : kComplete;
  return problem;
}

std::optional<SchemeProblem> FindIllegalText(const SchemeHeader& header, const std::vector<SchemeLine>& lines) {
  const int style = Msg::OKOnly + Msg::Exclamation;
  if (HasIllegal(header.Name)) return SchemeProblem{kIllegalCharacters, style, Focus{Focus::Field::Name}};
  if (HasIllegal(header.Ranges)) return SchemeProblem{kIllegalCharacters, style, Focus{Focus::Field::Ranges}};
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Index 0 in the vector is grid row 1.
    const int row = static_cast<int>(k) + 1;
    if (HasIllegal(lines[k].Explanation)) return OnGrid(kIllegalCharacters, row, Col::kExplanation, style);
    if (HasIllegal(lines[k].AccountText)) return OnGrid(kIllegalCharacters, row, Col::kAccount, style);
  }
  return std::nullopt;
}

std::optional<SchemeProblem> ValidateScheme(const SchemeHeader& header, const std::vector<SchemeLine>& lines,
                                            const LeafTest& isLeaf) {
  // A name of blanks is a name: it is stored as typed.
  if (header.Name.isEmpty()) return SchemeProblem{QStringLiteral("请输入凭证名称。"), 0, Focus{Focus::Field::Name}};
  if (header.Ranges.isEmpty()) return SchemeProblem{QStringLiteral("请输入凭证期间。"), 0, Focus{Focus::Field::Ranges}};
  if (header.Type.trimmed().isEmpty()) return SchemeProblem{QStringLiteral("请输入凭证字。"), 0, Focus{Focus::Field::Type}};

  // Pointers into `lines` avoid copying the records; they hold because the vector is not changed
  // here.
  std::vector<const SchemeLine*> complete;
  for (const SchemeLine& line : lines) {
    if (line.RowState == kComplete) complete.push_back(&line);
  }
  if (complete.size() < 2) {
    // With no lines at all the message stays empty, which stops the save silently.
    if (lines.empty()) return OnGrid(QString());
    return OnGrid(QStringLiteral("请至少设置2条以上的科目。"));
  }

  // This covers every line with an account text, not only the complete ones, so a half-filled line
  // can also stop the save.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const QString text = lines[k].AccountText.trimmed();
    if (text.isEmpty()) continue;
    // The code ends at the first blank: "1001 - Cash" gives "1001", and a bare "1001" stays whole.
    const QString code = text.section(QLatin1Char(' '), 0, 0);
    if (!isLeaf(code)) {
      return OnGrid(QStringLiteral("设置的科目只可以是最子级的科目。"), static_cast<int>(k) + 1, Col::kAccount);
    }
  }

  bool debit = false;
  bool credit = false;
  std::vector<const SchemeLine*> in;
  std::vector<const SchemeLine*> out;
  for (const SchemeLine* line : complete) {
    debit = debit || line->Side == kDebit;
    credit = credit || line->Side == kCredit;
    if (line->Mode == kTransferIn) in.push_back(line);
    if (IsTransferOut(line->Mode)) out.push_back(line);
  }
  if (!debit || !credit) return OnGrid(QStringLiteral("借贷方向至少设置一借一贷。"));
  if (in.empty() || out.empty()) return OnGrid(QStringLiteral("转账方式至少设置一个转入一个转出。"));
  // With the debit and credit test above, this puts the two groups on opposite sides, provided
  // each complete line has a mode.
  if (!OneSide(in) || !OneSide(out)) return OnGrid(QStringLiteral("[转入]或[转出]的借贷方向必须相同。"));

  double total = 0;
  // The running sum is rounded to a whole number after each line, halves to even: 50.5 gives 50,
  // then adding 49.5 makes 99.5, which gives 100. A line without a ratio adds 0.
  for (const SchemeLine* line : in) total = ModFormat::VbRound(total + line->Ratio.value_or(0));
  if (total != 100) return OnGrid(QStringLiteral("转入的比例合计必须为100。"));
  return std::nullopt;
}

// Undoes AccountCellText: "1001 - Cash" is cut to "1001 " and trimmed to "1001". A text without
// "-" is taken whole.
QString AccountKey(const QString& accountText) { return accountText.section(QLatin1Char('-'), 0, 0).trimmed(); }

StoreLookup<ClsAccount> FindLineAccount(const QString& accountText) {
  const QString key = AccountKey(accountText);
  if (key.isEmpty()) return {};
  StoreLookup<ClsAccount> byCode = ModAccount::LookUpAccount(key);
  // A failed read ends the search here. Going on to the name could report an account as not found
  // when the chart was merely unreadable.
  if (byCode.failed || byCode.found) return byCode;
  const StoreLookup<QString> code = ModAccount::LookUpAccountCodeByName(key);
  // The failure is carried over by hand because the two lookups have different result types.
  if (code.failed) return {true, std::nullopt};
  if (!code.found || code.found->isEmpty()) return {};
  return ModAccount::LookUpAccount(*code.found);
}

QString AccountCellText(const QString& code) {
  return code + QStringLiteral(" - ") + ModAccount::GetAccountFullName(code);
}

std::vector<ClsAutoBillDetail> BuildDetails(const std::vector<SchemeLine>& lines) {
  std::vector<ClsAutoBillDetail> details;
  for (const SchemeLine& line : lines) {
    if (line.RowState != kComplete) continue;
    ClsAutoBillDetail detail;
    detail.Explanation = line.Explanation;
    detail.AccountCode = line.AccountCode;
    // Side and mode are stored as their list numbers, and FillDetailGrid reads them back
    // unchanged.
    detail.Direct = static_cast<qint16>(line.Side);
    detail.Kind = static_cast<qint16>(line.Mode);
    detail.Include = true;
    // A line without a ratio is stored with 0; 2.5 becomes 2 and 3.5 becomes 4.
    detail.Present = ModFormat::VbRound(line.Ratio.value_or(0));
    // toInt gives 0 for an empty or unreadable text.
    detail.RateID = static_cast<qint16>(line.CurrencyId.toInt());
    detail.BaseStatment = line.Formula;
    detail.QuantityStatment = line.QuantityFormula;
    // A line never stored has no MasterId text, and the record then keeps its own initial value.
    if (!line.MasterId.isEmpty()) detail.MasterId = line.MasterId.toInt();
    detail.ProjectID = line.ProjectId;
    detail.CustomerID = line.CustomerId;
    detail.ClerkID = line.ClerkId;
    detail.DepartID = line.DepartId;
    details.push_back(detail);
  }
  return details;
}

}  // namespace SchemeChecks
