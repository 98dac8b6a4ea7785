// The game as standard PGN: "chess.pgn", written beside the record "chess.txt".
#pragma once

#include "book/engine.h"

constexpr int PGN_LINE_LENGTH = 80; // longest line of the moves' text

// Writes "chess.pgn" from the referee's moves (end_game_and_save calls it): the Seven Tag
// Roster, SetUp and FEN for a game that began elsewhere than at the initial position, and
// the moves in SAN ended by the result. Nothing is written when the referee does not hold the
// game. A file that cannot be opened, or is no regular file, or fails a write, is reported
// on standard error.
void write_pgn_file(Engine &pos);
