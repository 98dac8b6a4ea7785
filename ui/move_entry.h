// Move entry: the line parser with its commands, and the human's acceptable moves.
#pragma once

#include "core/board.h"

constexpr int HUMAN_LEGAL_MOVES_SIZE = 132; // 128 generated moves and 4 castlings

// What a line too short to name two squares parses to: refused, but not silently.
constexpr Move UNREADABLE_MOVE = {-1, -1};

extern Move human_move;                                // last parsed move (game loop, poll)
extern Move human_legal_moves[HUMAN_LEGAL_MOVES_SIZE]; // moves accepted from the human
extern int human_legal_count;                          // entries in human_legal_moves

// Parses a typed or book line; exit and quit end the program, help prints the help.
Move parse_move_text(const char *text);
void build_human_legal_moves();
int is_legal_human_move();
// True for the exact take-back words "undo", "UNDO", "remove", "REMOVE".
bool is_take_back_word(const char *text);

void reset_move_entry_state();
