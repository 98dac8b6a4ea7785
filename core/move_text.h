// Move texts on the real board: a Move as text, and a typed or book line read as a Move.
#pragma once

#include "core/board.h"
#include "core/board_state.h"

// What a line too short to name two squares parses to: refused, but not silently.
constexpr Move UNREADABLE_MOVE = {-1, -1};

// The move's text ("e2e4", "O-O", "O-O-O", "?") in a static buffer that the next call reuses.
const char *move_to_text(BoardState &pos, int from, int to);
// Reads a typed or book line: a command word, a castling word, or the coordinates of its
// first four characters with an optional promotion letter, which sets promotion_piece.
Move parse_move_text(BoardState &pos, const char *text);
