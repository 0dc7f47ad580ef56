#pragma once

#include <QString>

// Deleting one project from the list: refused for a project with sub-projects or one still named
// anywhere, then asked; only then its one row goes.
namespace ModProjectDelete {

enum class Result { Deleted, Refused, Cancelled, Failed };

// `hasSubProjects`: the project's node has children in the tree the user sees; a sub-project the
// tree does not show yet refuses the delete as well. A delete the database refuses is told
// ("记录删除失败！") and the project stays.
Result DeleteProject(const QString& id, bool hasSubProjects);

}  // namespace ModProjectDelete
