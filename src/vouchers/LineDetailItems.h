#pragma once

#include <QString>
#include <optional>

#include "vouchers/LineDetailState.h"

// The four item-id boxes of the line-detail dialog: party, department, clerk and project.
namespace LineDetail {

// The label that shows the name of the box's item.
Label NameLabelOf(Control idBox);
// The message when the typed id names no item ("部门不存在！", ...).
QString NotFoundMessage(Control idBox);
// The name of the item with exactly that id; nothing when there is none.
std::optional<QString> ItemName(Control idBox, const QString& id);
// Whether the box's list holds an item of exactly that id; nothing when the list could not be read,
// which is no answer that the item is gone.
std::optional<bool> ItemOnFile(Control idBox, const QString& id);

}  // namespace LineDetail
