// The history counters by which the quiet generators score their moves; the search raises
// and ages them.
#pragma once

extern int history_table[128][128]; // quiet-move counters by from and to (raise, age)

// Puts every counter back to 0.
void reset_history_table_state();
