// Time management: the time per move, the spare-time pot and the measured time.
#pragma once

#include "search/search_thread.h"
