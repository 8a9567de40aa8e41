#include "store/Filter.h"
