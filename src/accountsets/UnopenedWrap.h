#pragma once

#include <QString>

class ClsWrap;

namespace ModAccountWrap {

// Makes the set the open one without opening its year file, which will not open (a damaged file
// about to be restored over): its lock is taken as the opening takes it, for `what` ("恢复这个账套"),
// and the shared connection names no file, so that nothing opens the damaged one by the way. False,
// after the warning the opening gives, where another program holds the set or its lock cannot be
// used, or a set is open already. CloseWrap ends it.
bool HoldUnopenedWrap(const ClsWrap& wrap, const QString& what);

}  // namespace ModAccountWrap
