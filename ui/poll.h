// Thinking on the human's time: the assumed move, the search poll, and its restore.
#pragma once

#include "book/engine.h"
#include "core/board.h"

extern Move assumed_move;         // the human move the program expects; 0/0 none
extern int assumed_from_piece;    // board entry of the assumed move's from-square before it
extern int assumed_to_piece;      // board entry of the assumed move's to-square before it
extern unsigned char poll_count;  // +16 per poll of the program's own search
extern int choosing_assumed_move; // 1 while choose_assumed_move runs (game loop)

void choose_assumed_move(Engine &pos);
// The console's search poll: the front end's search_poll, called at the end of every
// generate_white_quiet.
void search_poll(Engine &pos);
void restore_assumed_move(Engine &pos);
// The console's poll inside long capture searches: polls as the search would, and keeps time
// in the small searches of choose_assumed_move too.
void capture_search_poll(Engine &pos);

// The console's answer to a root search on the human's time at its deepest iteration: it
// says so and forgets the human's move. The root's other call, a prompt after a search
// stopped in the iteration of DMAX 25, keeps its default: such a search stopped for the line the
// poll has just read, and a prompt there would read the next line over it.
void end_quiet_search_at_depth_limit();

void reset_poll_state();
