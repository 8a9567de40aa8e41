#include "reports/PrintCanvas.h"
