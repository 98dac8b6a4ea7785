// Move texts on the real board: a Move as text, and a typed or book line read as a Move.
#pragma once

#include "core/board.h"

// What a line too short to name two squares parses to: refused, but not silently.
constexpr Move UNREADABLE_MOVE = {-1, -1};

// The front end's command words in a typed or book line (the console's exit, quit and help):
// called with the text after its leading spaces, true when the text was a command, which
// then reads as no move (0/0); a command may end the program. Null: no text is a command.
extern bool (*move_text_command)(const char *text); // installed by the front end

// The move's text ("e2e4", "O-O", "O-O-O", "?") in a static buffer that the next call reuses.
const char *move_to_text(int from, int to);
// Reads a typed or book line: a command word, a castling word, or the coordinates of its
// first four characters with an optional promotion letter, which sets promotion_piece.
Move parse_move_text(const char *text);

// Empties the text buffers and removes the command hook.
void reset_move_text_state();
