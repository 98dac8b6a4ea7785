// The position history: text snapshots of the board after each program move.
#pragma once

constexpr int POSITION_HISTORY_ENTRIES = 502;
constexpr int POSITION_TEXT_SIZE = 80;
// Most snapshots kept; the oldest is dropped when another is recorded.
constexpr int POSITION_HISTORY_KEPT = 500;

extern char position_history[POSITION_HISTORY_ENTRIES][POSITION_TEXT_SIZE]; // snapshots 1..count
extern int position_history_count; // index of the newest snapshot (record, take-back)
// 1 where the snapshot's string was longer than an entry and got cut (record); such an entry
// never counts as a repetition.
extern int position_history_cut[POSITION_HISTORY_ENTRIES];

// Writes the board's position string into text (size bytes); returns its full length.
int build_position_string(char *text, int size);
void record_position();
int position_repeated();
// The board half of a take-back: drops the newest snapshot and puts the one before it on the
// playing squares; 0, changing nothing, when there is no snapshot before it.
int restore_previous_position();
// Puts the newest snapshot back on the playing squares, keeping it; 0, changing nothing, when
// there is none.
int restore_newest_position();

void reset_history_state();
