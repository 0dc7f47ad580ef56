#include "masterdata/ItemRules.h"

#include "admin/Rights.h"
#include "data/Messages.h"

namespace ModMasterData {

void Tell(const Refusal& refusal) { ModCommon::MsgBox(refusal.message, refusal.style, refusal.caption); }

bool RefusedToRole() { return !ModRights::Check(ModRights::Operation::MasterData); }

}  // namespace ModMasterData
