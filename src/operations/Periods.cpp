#include "operations/Periods.h"
