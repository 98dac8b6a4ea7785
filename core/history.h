// The position history: text snapshots of the board after each program move.
#pragma once

struct BoardState;

constexpr int POSITION_HISTORY_ENTRIES = 502;
constexpr int POSITION_TEXT_SIZE = 80;
// Most snapshots kept; the oldest is dropped when another is recorded.
constexpr int POSITION_HISTORY_KEPT = 500;

// Writes the board's position string into text (size bytes); returns its full length.
int build_position_string(BoardState &pos, char *text, int size);
void record_position(BoardState &pos);
int position_repeated(BoardState &pos);
// The board half of a take-back: drops the newest snapshot and puts the one before it on the
// playing squares; 0, changing nothing, when there is no snapshot before it.
int restore_previous_position(BoardState &pos);
// Puts the newest snapshot back on the playing squares, keeping it; 0, changing nothing, when
// there is none.
int restore_newest_position(BoardState &pos);

// Forgets every snapshot (a new game on the same engine).
void clear_position_history(BoardState &pos);
