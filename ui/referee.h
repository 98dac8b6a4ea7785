// The referee of the console game: a position of the rules of chess kept in step with the
// engine's board. It decides which of the human's moves are legal, checks the program's, and
// knows when the game is over; the PGN is written from its moves.
#pragma once

#include "book/engine.h"
#include "core/board.h"
#include "core/game_end.h"
#include "core/history.h"
#include "core/rules.h"
#include "ui/record.h"

// How the game stands by the rules of chess.
enum class GameResult {
    InPlay,
    WhiteWins,    // Black is mated
    BlackWins,    // White is mated
    Stalemate,    // the side to move has no legal move and is not in check
    Repetition,   // the position has stood three times
    FiftyMoves,   // fifty moves of each side without a capture or a pawn move
    DeadPosition, // neither side can mate
};

// Room for the plies of a whole game: the program's 512 moves and the human's 513.
constexpr int REFEREE_PLIES = 2 * LAST_GAME_MOVE + 2;

// 1 while the game's position is one the rules can hold: one king of each colour, no pawn on
// the first or last rank, the side not to move not in check (referee_start_game). At 0 the
// console plays as without a referee: no filter, no end of the game, no PGN.
extern int referee_holds_game;
extern bool referee_started;           // referee_start_from has run: the game's position is settled
extern ChessPosition referee_start;    // the position the game began from (start-up)
extern ChessPosition referee_position; // the game's position now (every game move)
extern ChessMove referee_moves[REFEREE_PLIES]; // the moves played since the start, in order
extern int referee_ply_count;                  // entries in referee_moves
// The identity of the position after each ply, 0 the start (repetitions).
extern PositionIdentity referee_identities[REFEREE_PLIES + 1];
// Plies played when each entry of the position history was recorded (indexed like it).
extern int referee_snapshot_plies[POSITION_HISTORY_ENTRIES];
extern ChessMoveList referee_legal; // the legal moves of referee_position
extern GameResult game_result;      // how the game stands in referee_position
// Moves of the program's search that the referee refused (a fault if ever above 0).
extern int referee_refused_program_moves;

// The real colour of each side of the game.
Side program_side(Engine &pos);
Side human_side(Engine &pos);

// Starts the referee from the engine's board as the game begins: the side to move by the
// parity of move_number, the castling rights that the kings and rooks on their squares allow,
// and the full-move number of the record's first line. Sets referee_holds_game.
void referee_start_game(Engine &pos);
// Starts the referee from a position of the real board (the engine's board must hold the
// same): its rights are kept where its kings and rooks allow them, its en-passant square and
// clocks as they are. referee_holds_game says whether it could.
void referee_start_from(Engine &pos, const ChessPosition &position);
// Notes the plies of the snapshot just recorded; history_count_before is the history's count
// before record_position, which drops the oldest snapshot when the history is full.
void referee_note_snapshot(Engine &pos, int history_count_before);
// After a take-back: the game's moves up to the current snapshot of the history.
void referee_rewind_to_snapshot(Engine &pos);

// The real move of a human Move (castling code or squares, promotion_piece for a pawn on the
// last rank) when it is legal; false otherwise.
bool referee_human_move(Engine &pos, Move move, ChessMove &real);
// The same for the program's Move (castling codes 129..132, a pawn promotes to a queen).
bool referee_program_move(Engine &pos, Move move, ChessMove &real);
// The engine's Move of a legal real move of the referee's position, the human's or the
// program's: its castling code, or its squares.
Move engine_move(Engine &pos, ChessMove real);
// Plays a legal real move on the referee's position.
void referee_play(Engine &pos, ChessMove real);

// True when the human's Move is among the legal moves, whatever piece a pawn promotes to.
bool referee_allows_human(Engine &pos, Move move);
// Reads a typed text as the rules read moves (SAN, long algebraic, coordinates in either
// case): on a legal move of the human sets move and promotion_piece and returns true.
bool referee_reads_human_move(Engine &pos, const char *text, Move &move);

// True when the side to move is in check.
bool referee_in_check();
// True when the referee holds the game and it is over.
bool game_is_over();
// The line that announces a result, without its line end ("Checkmate! White wins.").
const char *game_result_text(GameResult result);
// The result as PGN writes it: "1-0", "0-1", "1/2-1/2" or "*".
const char *game_result_pgn(GameResult result);

// True when the referee's placement is the engine board's (for tests and checks).
bool referee_matches_board(Engine &pos);

void reset_referee_state();
