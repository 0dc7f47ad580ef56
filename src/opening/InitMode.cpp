/*
 * Writes the mode's number into every TBL_AccountWrapInfo row; only a negative result fails.
 */
#include "opening/InitMode.h"

#include "data/Database.h"

namespace Opening {

bool SetInitMode(InitMode mode) {
  return Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_InitMode=?"), {int(mode)}) >= 0;
}

}  // namespace Opening
