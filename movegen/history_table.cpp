// The history counters of the quiet moves.
#include "movegen/history_table.h"

#include <cstring>

int history_table[128][128];

void reset_history_table_state() { std::memset(history_table, 0, sizeof history_table); }
