// The history counters by which the quiet generators score their moves; the search raises
// and ages them.
#pragma once

#include "movegen/generator_state.h"

// Puts every counter back to 0.
void clear_history_table(GeneratorState &pos);
