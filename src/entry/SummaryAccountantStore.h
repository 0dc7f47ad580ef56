#pragma once

#include <QString>

#include "data/StoreLookup.h"
#include "entry/ClsSummaryAccountant.h"

// Simple templates in tbl_SummaryAccountant of the open year file. The content is the working
// key: templates are found, rewritten and deleted by it, compared whole and ignoring case. Every
// text goes in as typed (values are bound), so a content with an apostrophe is stored and found.
namespace ModSummaryAccountant {

// Whether some template has the content; nothing when the table could not be read.
std::optional<bool> ContentExists(const QString& content);
// Whether the first template with the content is not the one with this id (an edit that would
// take another template's content); false when none has it, nothing when the read failed.
std::optional<bool> ContentUsedByOther(const QString& content, qint64 id);
// The first template with the content. Failed when the read failed or its stored type is no
// number.
StoreLookup<ClsSummaryAccountant> GetSummaryAccountant(const QString& content);

// Each of the writes is true when at least one row was written; a failed statement shows
// "执行数据库操作时程序发生内部错误！" and gives false, as does a content no template has.
bool DeleteSummaryAccountant(const QString& content);
// The database numbers the new template; on success the record takes that number.
bool InsertSummaryAccountant(ClsSummaryAccountant& summary);
// Rewrites content, type and both codes of every template whose content was oldContent; the
// number stays.
bool UpdateSummaryAccountant(const ClsSummaryAccountant& summary, const QString& oldContent);

}  // namespace ModSummaryAccountant
