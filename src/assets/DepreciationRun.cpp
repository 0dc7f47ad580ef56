/*
 * Defines the one process-wide flag, which is false at every program start.
 */
#include "assets/DepreciationRun.h"

namespace ModCommon {

bool IsDepreciationRun = false;

}  // namespace ModCommon
