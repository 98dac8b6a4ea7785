// The console's take-back: the undo and remove commands.
#pragma once

#include "book/engine.h"

// Takes the position back to the previous snapshot: the human's last move and the program's
// reply to it. Forfeits the spare time, shows the board even while quiet and rebuilds the
// human's moves; at the start of the game it says so and changes nothing (false).
bool take_back_moves(Engine &pos);
// After a human move that ended the game (move_number already counting the program's next
// move): takes that move alone back to the newest snapshot, shows the board and rebuilds the
// human's moves; without a snapshot it says so and changes nothing (false).
bool take_back_human_move(Engine &pos);
