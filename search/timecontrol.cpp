// Definitions of the time-management state.
#include "search/timecontrol.h"
