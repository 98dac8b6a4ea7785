// Endgame mode and the null-move conditions it adds.
#pragma once

#include "core/side.h"

extern int endgame_mode; // 1 when few pieces are left (update_endgame_mode)

// Sets endgame_mode from the pieces on the board and announces it.
void update_endgame_mode();
// True when the endgame mode lets the side try its null move (its pieces, the remaining depth);
// always true while endgame_mode is 0. The search's other null-move conditions still apply.
template <Side S> bool endgame_null_move_ok();
inline bool white_endgame_null_move_ok() { return endgame_null_move_ok<Side::White>(); }
inline bool black_endgame_null_move_ok() { return endgame_null_move_ok<Side::Black>(); }

void reset_endgame_state();
