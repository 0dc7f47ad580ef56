#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "masterdata/FieldRefusal.h"

// What the project editor holds when the user saves, and the rules it is held to. The window
// fills the entry from its boxes; the checks and the save live here.
struct ProjectEntry {
  QString mode;        // "NEW" or "EDIT"; anything else saves nothing
  QString id;          // as in the id box
  QString name;        // as typed
  QString parentName;  // the parent list's text; "" or "无" for a top project (NEW only)
};

namespace ModProjectEntry {

// The parent list's first entry: no parent.
inline const QString kNoParent = QStringLiteral("无");

enum class Field { None, Id, Name };
using Refusal = FieldRefusal<Field>;

// The editor's seven rules in order; the first one broken, or nothing when the entry passes.
std::optional<Refusal> CheckProject(const ProjectEntry& entry);

// The names of the projects that can take sub-projects (levels 1 and 2), for the parent list, in
// the table's order; nothing when they could not be read.
std::optional<QStringList> ParentNames();

struct Save {
  bool saved = false;
  std::optional<Refusal> refusal;  // a broken rule for the caller to tell; other failures are told here
  QString id;                      // the saved id, trimmed
};
// The save of the editor: the checks, then the insert of a new project under its parent (its
// level one below the parent's) or the new name of an existing one. An id taken meanwhile is told
// ("项目编号已存在，请另取编号！"), a failed write as "数据库错误。"; both leave the entry unsaved.
Save SaveProject(const ProjectEntry& entry);

}  // namespace ModProjectEntry
