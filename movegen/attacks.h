// Attack tables, attack tests, attacker counts and the castling test.
#pragma once

#include <cstdint>

extern int8_t reach_table[24][128][128]; // 1 when code on from reaches to on an empty board
extern uint32_t reach_bits[128][128]; // bit code set when code on from reaches to (as reach_table)
extern uint32_t box_bits[128][128]; // [from][centre]: reach_bits of the 3x3 box around centre, ORed
extern int direction_table[155];    // unit step by (to - from) + 77, 0 off a line
extern int last_attacker[64];       // square of the last attacker found, by ply

// Fills reach_table and direction_table; needs the board frame set up.
void build_attack_tables();
// 1 when a piece of that colour attacks the square.
int white_attacks(int square);
int black_attacks(int square);
// Number of pieces of that colour attacking the square.
int count_white_attackers(int square);
int count_black_attackers(int square);
// Sum of count_..._attackers over the n squares of targets; five squares within one step of
// centre (a king zone) take one walk of the piece list.
int count_white_attackers_around(int centre, const int *targets, int n);
int count_black_attackers_around(int centre, const int *targets, int n);
// 1 when White may castle with the code (129..132) in the current position.
int castling_is_legal(int code);

void reset_attack_state();
