// The board picture and the text of a move on the real board.
#pragma once

void print_board();
// The move's text ("e2e4", "O-O", "O-O-O", "?") in a static buffer that the next call reuses.
const char *move_to_text(int from, int to);

void reset_display_state();
