#pragma once

#include <QString>
#include <array>
#include <optional>

class ClsAccount;
class GridModel;

// The auxiliary items of one voucher line as the auxiliary-item dialog collects them: for each
// dimension the account may carry, the id as typed and the name it was found under.
namespace ModAssistantItems {

// In the order the dialog checks them.
enum Dimension { Party = 0, Department = 1, Clerk = 2, Project = 3 };
inline constexpr int kDimensions = 4;

struct Items {
  std::array<bool, kDimensions> carried{};  // by the account's auxiliary flags
  std::array<QString, kDimensions> ids;     // as typed
  std::array<QString, kDimensions> names;   // empty until the id is found
};

// The dimensions the account carries.
std::array<bool, kDimensions> CarriedBy(const ClsAccount& account);

// The message when a typed id names no item ("部门不存在！", ...), and when a carried dimension is
// left empty ("请选择部门。", ...).
QString NotFoundMessage(Dimension dimension);
QString MissingMessage(Dimension dimension);

// The name of the item of that dimension with the id, looked up as typed; nothing when there is none.
std::optional<QString> NameOf(Dimension dimension, const QString& id);

// The first carried dimension, in the order party, department, clerk, project, whose name is
// still empty; nothing when every carried one is filled.
std::optional<Dimension> FirstMissing(const Items& items);

// The names of project, party, department and clerk, in that order, each after " ---" and each
// only once: a name already found anywhere in the text so far is left out.
QString Summary(const Items& items);

// The grid columns that hold the ids of a row.
int ColumnOf(Dimension dimension);
// Writes the four ids, exactly as typed, into the row (project, party, clerk, department); a
// dimension the account does not carry writes an empty text.
void WriteRow(const Items& items, GridModel& grid, int row);

}  // namespace ModAssistantItems
