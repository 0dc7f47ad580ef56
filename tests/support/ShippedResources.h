#pragma once

#include <QString>

// The folder of the resources the program ships (layouts, SQL scripts), in this source tree.
QString ShippedResourcesDir();
