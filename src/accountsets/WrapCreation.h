#pragma once

#include <QDate>
#include <QString>

#include "accountsets/WrapJournal.h"

// The creation of a new account set from the entries of the new-set dialog: the checks of the
// entries with their messages, and the creation itself, which copies the template into a new set
// folder and fills it. Creating a set neither opens it nor touches the open set.
namespace ModCreateWrap {

struct Entries {
  QString name;             // as typed; trimmed here
  QDate startDate;          // the first day of the start month
  QString accLen = QStringLiteral("4-2-2-2");
  int kjzd = 0;             // accounting system
  int qygm = 0;             // enterprise size
  int billType = 0;         // 0 记账, 1 收、付、转
  QString industryName;     // the industry chosen by name
  QString areaText;         // the area's name as shown
  QString areaCode;         // the area's region code
  QString currencyCode;
  QString currencyName;
};

// The entry a refused check sends the user back to.
enum class Field { None, Name, Area, CurrencyName, StartDate };

struct CheckResult {
  bool ok = false;
  Field focus = Field::None;  // None with !ok: refused, focus stays where it is
};

// The characters a set name must not contain: those the message lists, and control characters
// (NUL among them), which no file name can hold.
bool HasForbiddenCharacter(const QString& name);
// The longest name, in UTF-8 bytes, whose folder and files (the longest is a hidden
// "." <set>_<year>.qzr ".deleting") the file system still takes.
inline constexpr int kMaxNameBytes = 200;
// True, after its message, when the name holds a forbidden character or is too long for the
// file system ("账套名称过长。").
bool RefusedSetName(const QString& name);

// Checks 1 to 6 of the dialog, in order; the first that fails shows its message.
CheckResult CheckEntries(const Entries& entries);
// "当前默认日期是否为建帐日期？": true on Yes.
bool ConfirmStartDate();
// Refuses (with its message) when the year file of the new set already exists.
bool YearFileExists(const Entries& entries);

enum class Outcome {
  Created,        // "新建账套成功。" shown
  NoTemplate,     // "网络连接失败。": nothing was made
  CopyFailed,     // "发生未知错误，新建账套失败。"
  Failed,         // "新建账套失败。": nothing of the new set is left
  NotAllowed,     // the user's role may not create a set: "您没有该操作的权限。"; nothing made
};
// Runs the creation. On success the configuration database has the new client queued.
Outcome CreateWrap(const Entries& entries);
// Carries a journaled creation to its end: queues the new client and gives the built set its
// name, then removes the journal. `resuming`: run at start for a killed program.
bool FinishCreate(ModWrapJournal::Entry entry, bool resuming);

// Where the industry's template document is read from: the web service's answer when a service
// address is configured, otherwise the document shipped in the template folder. "" when there is
// none.
QString IndustryTemplateAddress(const QString& industryValue);

}  // namespace ModCreateWrap
