/*
 * Checks what was entered in the definition editor and, when it passes, builds the definition to
 * store. CheckSave tests the number, content and kind, then the grid row by row, then the rules
 * that need all rows together, and returns at the first breach with a message and the place to go
 * to. What it must know about stored data it asks through the lookups passed in.
 */
#include "entry/ServiceChecks.h"

#include <algorithm>

namespace ServiceChecks {
namespace {

using Field = Focus::Field;

// The definition stays empty in a refusal. The closing false sets it apart from a failed lookup,
// for which CheckSave passes true and no message.
Verdict Refuse(const QString& message, Focus where) { return Verdict{ClsService{}, Refusal{message, where, false}}; }

Verdict RefuseAt(const QString& message, Field field) { return Refuse(message, Focus{field, 0, 0}); }

Verdict RefuseInGrid(const QString& message, int row, int column) {
  return Refuse(message, Focus{Field::Grid, row, column});
}

// The place a whole-definition refusal points at: the given column of the active row.
Focus ActiveCell(const EditorState& state, int column) {
  if (state.Rows.empty()) return Focus{};
  // The active row may lie outside the list, so it is brought into 1 to the row count: with three
  // rows, 0 becomes 1 and 7 becomes 3. The empty list has to leave earlier, since std::clamp needs
  // an upper bound no lower than the lower one.
  const int last = static_cast<int>(state.Rows.size());
  return Focus{Field::Grid, std::clamp(state.ActiveRow, 1, last), column};
}

// The display choice is not looked at, so a row where only that is set still counts as blank.
bool IsBlank(const QString& front, const QString& code, const QString& after, int side) {
  return front.isEmpty() && code.isEmpty() && after.isEmpty() && side == 0;
}

}  // namespace

const QStringList& KindLabels() {
  static const QStringList labels{QStringLiteral("收"), QStringLiteral("付"), QStringLiteral("转")};
  return labels;
}

const QStringList& SideLabels() {
  static const QStringList labels{QStringLiteral("借"), QStringLiteral("贷")};
  return labels;
}

const QStringList& DisplayLabels() {
  static const QStringList labels{QStringLiteral("是"), QStringLiteral("否")};
  return labels;
}

// indexOf gives -1 for text outside the list, so 借 becomes 1, 贷 becomes 2, and other text, an
// empty cell included, becomes 0, which CheckSave treats as not chosen.
int SideOf(const QString& text) { return static_cast<int>(SideLabels().indexOf(text)) + 1; }

int DisplayOf(const QString& text) { return static_cast<int>(DisplayLabels().indexOf(text)) + 1; }

// Every value but 1 gives the second label, so the index stays in range, and 0 reads as 贷.
QString SideLabel(int side) { return SideLabels().at(side == 1 ? 0 : 1); }

QString DisplayLabel(int display) { return DisplayLabels().at(display == 1 ? 0 : 1); }

Verdict CheckSave(const EditorState& state, const Lookups& lookups) {
  const QString number = state.Number.trimmed();
  const QString content = state.Content.trimmed();
  if (state.IsNew) {
    if (number.isEmpty()) return RefuseAt(QStringLiteral("请输入业务编号。"), Field::Number);
    const std::optional<bool> free = lookups.IsNumberFree(number);
    // A failed lookup does not tell whether the number is taken, so no field is blamed.
    if (!free) return Verdict{ClsService{}, Refusal{QString(), Focus{}, true}};
    if (!*free) return RefuseAt(QStringLiteral("已存在相同的业务编号，请重新输入业务编号。"), Field::Number);
  }
  if (content.isEmpty()) return RefuseAt(QStringLiteral("请输入业务内容。"), Field::Content);
  if (state.KindIndex < 0 || state.KindIndex >= KindLabels().size()) {
    return RefuseAt(QStringLiteral("请选择业务类型。"), Field::Kind);
  }

  Verdict verdict;
  ClsService& service = verdict.Service;
  service.ID = number;
  service.Content = content;
  // Stored kinds start at 1 and list positions at 0, so 转 at index 2 is stored as 3.
  service.BillType = state.KindIndex + 1;
  bool hasDebit = false;
  bool hasCredit = false;
  int balancingRows = 0;
  for (size_t i = 0; i < state.Rows.size(); ++i) {
    const GridRow& cells = state.Rows[i];
    // Counted from 1 and including blank rows, so a refusal points at the row's real place in the
    // grid.
    const int row = static_cast<int>(i) + 1;
    ClsServiceAccount account;
    account.ID = number;
    account.FrontDes = cells.FrontDes;
    account.AccCode = cells.AccCode;
    account.AfterDes = cells.AfterDes;
    account.AccJD = SideOf(cells.Side);
    hasDebit = hasDebit || account.AccJD == 1;
    hasCredit = hasCredit || account.AccJD == 2;
    account.IsDisplay = DisplayOf(cells.Display);
    if (account.IsDisplay == 2) ++balancingRows;
    // Blank rows are not added, so the minimum of two below counts only rows that were filled in.
    if (IsBlank(account.FrontDes, account.AccCode, account.AfterDes, account.AccJD)) continue;
    if (account.AccCode.isEmpty()) return RefuseInGrid(QStringLiteral("请输入科目代码。"), row, Col::kAccCode);
    if (!lookups.AccountExists(account.AccCode)) {
      return RefuseInGrid(QStringLiteral("该科目代码不存在，请重新输入。"), row, Col::kAccCode);
    }
    if (account.AccJD == 0) return RefuseInGrid(QStringLiteral("请选择借贷方向。"), row, Col::kSide);
    if (account.IsDisplay == 0) return RefuseInGrid(QStringLiteral("请选择是否显示金额。"), row, Col::kDisplay);
    service.AddServiceAccount(account);
  }
  if (service.ServiceAccount.size() < 2) {
    return Refuse(QStringLiteral("请至少输入两条记录。"), ActiveCell(state, Col::kFrontDes));
  }
  if (!hasDebit || !hasCredit) return Refuse(QStringLiteral("请至少设置一借一贷的科目。"), ActiveCell(state, Col::kSide));
  // The balancing row takes what the others leave, and two of them would have no fixed split.
  // Having none is accepted.
  if (balancingRows > 1) {
    return Refuse(QStringLiteral("只能设置一条记录的显示金额为“否”。"), ActiveCell(state, Col::kDisplay));
  }
  return verdict;
}

}  // namespace ServiceChecks
