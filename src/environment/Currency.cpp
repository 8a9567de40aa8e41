#include "environment/Currency.h"
