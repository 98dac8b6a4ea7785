// The history counters of the quiet moves.
#include "movegen/history_table.h"

#include <cstring>

void clear_history_table(GeneratorState &pos) {
    std::memset(pos.history_table, 0, sizeof pos.history_table);
}
