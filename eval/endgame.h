// Endgame mode and the null-move conditions it adds.
#pragma once

#include "core/side.h"
#include "eval/eval_state.h"

// Sets endgame_mode from the pieces on the board and announces it.
void update_endgame_mode(EvalState &pos);
// True when the endgame mode lets the side try its null move (its pieces, the remaining depth);
// always true while endgame_mode is 0. The search's other null-move conditions still apply.
template <Side S> bool endgame_null_move_ok(EvalState &pos);
inline bool white_endgame_null_move_ok(EvalState &pos) {
    return endgame_null_move_ok<Side::White>(pos);
}
inline bool black_endgame_null_move_ok(EvalState &pos) {
    return endgame_null_move_ok<Side::Black>(pos);
}
