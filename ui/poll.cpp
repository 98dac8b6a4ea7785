// Thinking on the human's time and the search poll.
#include "ui/poll.h"

Move assumed_move;
int assumed_from_piece;
int assumed_to_piece;
unsigned char poll_count;
int choosing_assumed_move;

void reset_poll_state() {
    assumed_move = {0, 0};
    assumed_from_piece = assumed_to_piece = 0;
    poll_count = 0;
    choosing_assumed_move = 0;
}

void search_poll() {}
void choose_assumed_move() {}
void restore_assumed_move() {}
