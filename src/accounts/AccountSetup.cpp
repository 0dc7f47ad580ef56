/*
 * Registers the preparation through a function-local static, whose initializer runs on the first
 * call only; names are filled before the cache step runs.
 */
#include "accounts/AccountSetup.h"

#include "accounts/AccountLookups.h"
#include "accounts/LeafAccountCache.h"
#include "accountsets/WrapOpen.h"

namespace ModAccountSetup {

void PrepareOpenedSet() {
  ModAccount::FillAccountFullNames();
  ModAccountCache::TimAccount_Timer();
}

void InstallOpenedHandler() {
  static const bool installed = [] {
    ModAccountWrap::AddWrapOpenedHandler(PrepareOpenedSet);
    return true;
  }();
  (void)installed;
}

}  // namespace ModAccountSetup
