// Endgame mode and the null-move conditions it adds.
#pragma once

extern int endgame_mode; // 1 when few pieces are left (update_endgame_mode)

void update_endgame_mode();
// With endgame_mode set: 1 when the side may try its null move (its pieces, remaining depth).
int white_endgame_null_move_ok();
int black_endgame_null_move_ok();

void reset_endgame_state();
