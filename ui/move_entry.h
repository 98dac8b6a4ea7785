// Move entry: the console's command words and the human's acceptable moves.
#pragma once

#include "book/engine.h"
#include "core/board.h"
#include "core/move_text.h"
#include "ui/record.h"

// 128 generated moves, 4 castlings and the 2 captures en passant that the referee may add.
constexpr int HUMAN_LEGAL_MOVES_SIZE = 134;

extern Move human_move;                                // last parsed move (game loop, poll)
extern Move human_legal_moves[HUMAN_LEGAL_MOVES_SIZE]; // moves accepted from the human
extern int human_legal_count;                          // entries in human_legal_moves

// The console's command words at the start of a typed or book line (the front end's
// move_text_command): exit and quit write the record and end the program; help prints the help
// and answers true; anything else answers false.
bool handle_command(Engine &pos, const char *text);
void build_human_legal_moves(Engine &pos);
bool is_legal_human_move();
// True when the move is an entry of human_legal_moves (its from-square not 0).
bool is_listed_human_move(Move move);
// Reads a typed line into human_move and returns it: the console's reading (commands, castling
// words, coordinates); when that names no acceptable move, the line read again by the
// referee as SAN or long algebraic, which sets promotion_piece as the letter would.
Move read_human_move(Engine &pos, const char *text);
// The record's text of a legal move of the human, before it is played: its move text, and
// for a promotion to another piece than a queen the letter that the keyboard reads (b2b1r).
// Written into text, which it returns.
const char *human_move_record_text(Engine &pos, Move move, char (&text)[RECORD_TEXT_SIZE]);
// True for the exact take-back words "undo", "UNDO", "remove", "REMOVE".
bool is_take_back_word(const char *text);

void reset_move_entry_state();
