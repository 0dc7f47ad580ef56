#pragma once

#include "low/Low.h"
#include "low/ui/Form.h"
