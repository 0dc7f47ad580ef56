#pragma once

#include <QString>

#include "entry/SimpleTemplateChecks.h"

class ClsSummaryAccountant;

// Between the simple template editor's boxes and the stored template: where a stored type shows
// in the type list, and the write of what the boxes hold.
namespace SimpleTemplateRecord {

// The type list's position for a stored type code when the list holds `count` types: code 1 is
// the first entry; 0 chooses none (-1); a code the list has no place for keeps the first entry.
int TypePosition(int code, int count);

// The template the boxes describe: content and codes trimmed, the type by its name among the
// three-type scheme's types (-1 for no name or one the scheme does not have).
ClsSummaryAccountant FromEntries(const SimpleTemplateChecks::Entries& entries, const QString& typeName);

// Writes the template: inserted in NEW mode, rewritten in EDIT mode where the content was
// `oldContent`. False when no row was written (a failed statement has shown its message).
bool Save(const SimpleTemplateChecks::Entries& entries, const QString& typeName, const QString& oldContent);

}  // namespace SimpleTemplateRecord
