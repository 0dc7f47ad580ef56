#pragma once

// Posting is an operation of the vouchers and lives with them; programs built against this tree
// before it moved there (the crash-trial driver among them) still name it here.
#include "vouchers/Posting.h"
