#pragma once

#include <QString>

// The first rule an edit dialog's entry breaks: the words that say so and the box that takes the
// focus. A lookup the checks could not run is a refusal too, told as an internal error, so that
// a database fault never lets an unchecked entry through.
template <typename Field>
struct FieldRefusal {
  QString message;
  Field field{};
  bool internalError = false;
};

namespace ModMasterData {

// Tells a refusal as the edit dialogs do: a broken rule with the warning icon under "提示信息", a
// failed lookup as the context followed by "程序发生内部错误！".
void ShowRefusal(const QString& message, bool internalError, const QString& context = QString());

template <typename Field>
void ShowRefusal(const FieldRefusal<Field>& refusal, const QString& context = QString()) {
  ShowRefusal(refusal.message, refusal.internalError, context);
}

}  // namespace ModMasterData
