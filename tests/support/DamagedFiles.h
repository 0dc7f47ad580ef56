#pragma once

#include <QString>

// The kinds' index of a year file said to be over another column: its entries are no longer what
// the rows give. The file opens, reads and passes the engine's quick check, and fails its full
// check, as a year file with a damaged page does.
void DamageKindIndex(const QString& path);
