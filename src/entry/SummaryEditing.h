#pragma once

#include <QString>
#include <optional>

class SummaryRowSet;

// What the voucher template editor does, without its window: the field checks, 保存, the row
// delete and the two ways an account is added. Each shows its own messages through the prompter
// ("提示信息") and tells the window where the cursor goes.
namespace SummaryEditing {

enum class Field { None, Id, Content };

struct Problem {
  QString Message;
  Field Focus = Field::None;
};

// 保存's checks of the two boxes, texts trimmed: an id and a content must be given, and neither
// may be exactly "%" or "'". Shows nothing.
std::optional<Problem> CheckData(const QString& id, const QString& content);

struct SaveRequest {
  QString Id;       // as typed
  QString Content;  // as typed
  // The id box is still open: a new template not saved yet in this window, whose id must be free.
  bool IdMustBeFree = false;
};

enum class SaveOutcome {
  Refused,  // a check said no; nothing was written
  Failed,   // the write failed and was rolled back; the rows are as they were
  Saved,    // committed; the rows have been read again from the year file
};

struct SaveResult {
  SaveOutcome Outcome = SaveOutcome::Refused;
  Field Focus = Field::None;
};

// Checks and saves the template with the rows' changes in one transaction. Every refusal and
// failure has been shown; a success is not ("保存成功。" is the window's, once it has moved on).
SaveResult Save(const SaveRequest& request, SummaryRowSet& rows);

// The picked account into the blank last row. False after the message that refuses it.
bool PlaceAccount(SummaryRowSet& rows, const QString& code, const QString& name);

// The account stored at once as a row of the template, which must already hold stored rows
// ("请先保存模板。" otherwise). The other rows keep their unsaved edits. False after a message.
bool StoreAccountAtOnce(SummaryRowSet& rows, const QString& templateId, const QString& code, const QString& name);

enum class DeleteOutcome { Nothing, Refused, Cancelled, Failed, Deleted };

// 删除(F4) on a row: asks, deletes the stored row at once and reloads the template's rows, the
// others keeping their unsaved edits.
DeleteOutcome DeleteRow(SummaryRowSet& rows, int index, const QString& templateId);

}  // namespace SummaryEditing
