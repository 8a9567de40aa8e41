#include "widgets/Prompts.h"
