// The game the GUI sets up with position: its start, the moves played by the rules of chess
// for either side, and the positions that the engine's repetition test must see.
#pragma once

#include <string_view>

#include "book/engine.h"
#include "core/rules.h"
#include "uci/tokens.h"

// Newest positions of the game kept before the current one; the root's repetition test
// looks at 31 positions of the engine's side, so 62 plies are enough.
constexpr int GAME_POSITIONS_KEPT = 64;

extern ChessPosition game_position; // the position the next go searches (position)
// The positions before game_position, by ply modulo GAME_POSITIONS_KEPT (position).
extern ChessPosition game_history[GAME_POSITIONS_KEPT];
extern int game_plies; // moves played from the position's start (position)
// The last position command was refused (a FEN, a move or its form): the GUI's position is
// unknown, and go answers 0000 until a position is accepted (position).
extern bool game_refused;

// How a move text of the protocol reads in a position.
enum class MoveText { Legal, Malformed, Illegal };
// Reads a move in the protocol's notation: from and to square, and a promotion letter
// (q, r, b, n, either case) exactly when a pawn reaches its last rank; castling is the
// king's two-square move. Legal sets move to the legal move.
MoveText read_protocol_move(const ChessPosition &position, std::string_view text, ChessMove &move);
// The protocol's text of a move ("e2e4", "e7e8q", "0000" for none).
struct MoveName {
    char text[8];
};
MoveName move_name(ChessMove move);

// The words of a position command after "position": startpos or fen and its fields, then
// moves. A refused FEN keeps the previous game; a move that is malformed or not legal ends
// the list there. Each fault is reported in one info string and sets game_refused.
void set_up_game(Tokens &words);

// Fills the engine's position history with the game's positions after each move of the
// side to move (those a root move could repeat), on the engine's board for that side, then
// loads game_position onto the engine's board.
void load_game_for_search(Engine &pos);

// The start position, no moves.
void reset_uci_game_state();
