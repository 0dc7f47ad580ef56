#include "support/ShippedResources.h"

// The absolute path is compiled into this file alone, so that every other test object stays the
// same in any clone of the tree and the compiler cache can share it between clones.
QString ShippedResourcesDir() {
  return QStringLiteral(QUORVANE_RESOURCES_DIR);
}
