#pragma once

#include <QString>
#include <optional>

#include "masterdata/ItemRules.h"
#include "masterdata/clsCustomer.h"

// What the party dialog holds when the user saves: the boxes as typed (the name without its type
// word) and the chosen type option, 1 客户, 2 供应商 or 3 其他.
struct CustomerEntry {
  QString id;
  QString name;
  int type = 1;
};

namespace ModCustomer {

// The record the entry stores: the trimmed id, the type digit (2 unless option 1 or 3 is chosen),
// and the name behind its type word ("供应商:ABC").
clsCustomer RecordOf(const CustomerEntry& entry);
// CheckData and the duplicate test of a new party: the first rule the entry breaks. A duplicate
// test that cannot be run refuses with "往来编辑程序发生内部错误！".
std::optional<ModMasterData::Refusal> CheckData(const CustomerEntry& entry, bool isNew);
// 保存: the checks (told), then the insert or update; a write that did nothing keeps the dialog
// open without a message of its own.
ModMasterData::SaveOutcome SaveCustomer(const CustomerEntry& entry, bool isNew);
// 删除 of the list window: the delete guard, the confirmation, the delete, each told to the user.
ModMasterData::DeleteResult DeleteAfterChecks(const QString& id);

}  // namespace ModCustomer
