#pragma once

#include <QString>
#include <optional>

// What the exchange adjustment is asked to do, and the checks it passes before it runs.
namespace AdjustRateInput {

struct Options {
  bool makeVouchers = true;  // 生成转账凭证
  bool showReport = true;    // 输出汇率表
  QString accountCode;       // the gain-and-loss account, as typed
  QString summary;           // the closing line's explanation, as typed
};

// Where the user is sent after a refusal.
enum class Field { None, AccountCode, Summary };

struct Refusal {
  QString message;
  Field focus = Field::None;
};

// Whether a code may name an exchange gain-and-loss account: its first four characters (all of a
// shorter code), read as a number, are 5503 or 1901.
bool IsGainLossCode(const QString& code);

// The first check that fails, in order: nothing chosen; no code while vouchers are to be made; a
// code that is no gain-and-loss code (an empty box only showing the table is no code to judge);
// and, while vouchers are to be made, a code not in the chart, a code that is not a leaf, an
// empty explanation. Nothing when every check passes. Reads the chart of the open set.
std::optional<Refusal> Check(const Options& options);

// Why the vouchers cannot take the type of that name (compared as given): types that cannot be
// read, a scheme without types, no name at all, or a name the set's scheme does not have.
// Nothing when the scheme has it.
std::optional<QString> CheckBillType(const QString& typeName);

}  // namespace AdjustRateInput
