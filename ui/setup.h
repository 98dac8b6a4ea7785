// The position set-up dialogue.
#pragma once

#include "book/engine.h"

// The dialogue: every square of the real board, who moves first, the move number. True when
// a position was set up, false on 'n' (nothing changed).
bool set_up_position(Engine &pos);
// Why the board and move_number cannot begin a game (a reason in words, from the rules), or
// nullptr when they can: exactly one king of each colour, no pawn on the first or last rank,
// the side not to move not in check.
const char *unplayable_position_reason(Engine &pos);
// The start-up's set-up: the dialogue until it sets up a position that can be played or is
// answered 'n'. A refused position gets its reason in one line, and the board and move
// number are put back as they were before the dialogue is asked again.
void set_up_playable_position(Engine &pos);
