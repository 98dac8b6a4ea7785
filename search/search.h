// The full-width alpha-beta search, the capture search, and playing moves inside them.
#pragma once

#include <cstdint>

// Full-width nodes. Each routine takes its own improving bound first.
int search_white(int alpha, int beta, int material);
int search_black(int beta, int alpha, int material);
// Capture-search nodes.
int quiesce_white(int alpha, int beta, int material);
int quiesce_black(int beta, int alpha, int material);
// Transposition-table look-ahead after a move, without searching it.
int lookahead_white(int alpha, int beta);
int lookahead_black(int beta, int alpha);

// Puts the move at the head of row ply and copies row ply + 1 behind it.
void update_pv(int from, int to);
