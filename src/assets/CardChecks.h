#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "assets/Depreciation.h"
#include "assets/GLInfo.h"

// The checks an asset card passes before it is stored: what the user typed and chose, in the
// order the card asks for it, each failure naming the page and the control to go back to.
namespace CardChecks {

enum class Control {
  Name,
  Code,
  Type,
  AddType,
  UseType,
  InDate,
  AssetAccount,
  DepreciationAccount,
  Cost,
  ExpenseAccount,
  Accumulated,  // the accumulated depreciation, or the cost where that box is locked
};

struct Problem {
  QString message;
  int page = 0;  // the page to select; -1 leaves the page as it is
  Control focus = Control::Name;
};

// The card's fields as its window shows them.
struct Entry {
  QString code;
  QString name;
  QString typeText;
  QString addTypeText;
  QString useTypeText;
  QDate inDate;
  bool inDateEnabled = true;  // false for a card of an earlier period, which keeps its date
  QString assetAccountText;
  QString depreciationAccountText;
  QString costText;
  QString accumulatedText;
  QString residualText;  // 预计净残值
  QString expenseAccountText;
};

// The set the card belongs to and the cards already on file.
struct Context {
  const ModGLInfo::CardList* cards = nullptr;
  QString ownCode;  // the code of the card being edited; empty for a new one
  bool started = false;
  QString startDate;  // yyyy-MM-dd
  int currentRange = 1;
  // The chart's answers, nothing when the chart could not be read; the open set's chart when not
  // given.
  std::function<std::optional<bool>(const QString&)> accountExists;
  std::function<std::optional<bool>(const QString&)> isLeafAccount;
  // What the runs have brought a card on file to; the open set's register when not given.
  std::function<std::optional<ModDepreciation::Charged>(const QString&)> chargedSoFar;
};

// What a card's checks say when the file they judge on could not be read: "保存失败，请重试。" and
// the file and why (ModCommon::ReadFailureText); the page stays as it is.
Problem ReadFailure(const QString& where);

// The first check the card fails, or nothing when it may be stored. A chart that could not be read
// is said as such (ReadFailure), never as an account missing. The asset and accumulated-depreciation
// accounts are leaves of the chart, as the expense account is: "固定资产[0007 车床]的折旧科目：[1502]
// 不存在。" or "…：[1502] 不是最子级科目，请选择最子级科目。" (固定资产科目 for the asset account), page 0. Last of all, the accumulated
// depreciation may not exceed the cost: "累计折旧（2090.00）不能大于入账原值（1000.00）。"; and a card on
// file that the runs have charged may not come to a cost less residual below what they charged:
// "该固定资产已计提折旧（5700.00），入账原值减预计净残值（3325.04）不能小于已计提的折旧。" (the runs
// never take a charge back, so the card would stay depreciated below its residual).
std::optional<Problem> CheckData(const Entry& entry, const Context& context);

// The trimmed code is another card's.
bool IsGLI_GDZCIdExist(const QString& code, const ModGLInfo::CardList& cards, const QString& ownCode);

// The in-date rule: in a started set the date lies in the month of the current period; in a set
// still being prepared it lies in a month before the start month. The message when it does not.
std::optional<QString> CheckGDZCInDate(const QDate& inDate, bool started, const QString& startDate,
                                       int currentRange);

// An account box's code: its text before the first "-", trimmed (the whole text when it has none).
QString AccountCodeOf(const QString& text);

}  // namespace CardChecks
