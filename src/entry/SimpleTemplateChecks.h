#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The simple template editor's rules over what its boxes hold: numeric account codes, the
// content and both codes given, a content no other template has, existing leaf accounts. Nothing
// here shows a message: each check answers with the text and box style to show and the box the
// cursor goes to, and the window shows it.
namespace SimpleTemplateChecks {

inline const QString kNew = QStringLiteral("NEW");
inline const QString kEdit = QStringLiteral("EDIT");

// The boxes as typed. `mode` is "NEW" or "EDIT", compared exactly; `editedId` is the number of the
// template being modified (EDIT only).
struct Entries {
  QString mode;
  qint64 editedId = 0;
  QString content;
  QString debit;
  QString credit;
};

enum class Box { None, Content, Debit, Credit };

struct Problem {
  QString message;
  int style = 0;  // for ModCommon::ShowMsg
  Box focus = Box::None;
  bool selectAll = false;  // the box's whole text selected
  bool emptyBox = false;   // the box emptied before it gets the cursor
  bool operator==(const Problem&) const = default;
};

// What a key shows in a code box whose text is not a number (any key but Enter and Backspace).
QString CodeKeyMessage(Box box);

// 保存's first test: both codes numeric (or empty).
std::optional<Problem> CheckCodes(const Entries& entries);
// The editor's CheckData: content and codes given, the content free, both accounts existing.
std::optional<Problem> CheckData(const Entries& entries);
// Both accounts are leaves of the chart.
std::optional<Problem> CheckLeaves(const Entries& entries);
// Everything 保存 asks before it writes, in the order it asks.
std::optional<Problem> CheckSave(const Entries& entries);

// What a name label shows for a code box's text: the name of the account with exactly that
// (trimmed) code, at most 17 characters; empty when there is none.
QString ShownName(const QString& code);
// A label text cut to the 17 characters a name label shows.
QString CutName(const QString& name);

}  // namespace SimpleTemplateChecks
