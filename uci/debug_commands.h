// The commands for people and test frameworks rather than GUIs: perft, fen, d, eval and
// bench. Each writes plain lines; perft and bench are searches that stop ends.
#pragma once

#include "book/engine.h"
#include "uci/tokens.h"

// Deepest perft the debug command runs.
constexpr int DEEPEST_PERFT = 6;

// perft N: the legal move paths of the position, per move and in all.
void run_perft(Tokens &words);
// fen: the position's FEN in an info string.
void send_fen();
// d: the board, its FEN and the engine's key of it.
void show_position(Engine &pos);
// eval: the static evaluation of the position, for the side to move (the engine's side).
void show_evaluation(Engine &pos);
// bench [depth]: corvbench's run (the built-in suite, at its depth unless one is given),
// with the same lines, then the node total and the speed. The engine's tables are fresh
// afterwards, the game is kept.
void run_bench(Engine &pos, Tokens &words);
