// Position keys: the generator, the key table, and the keys of the board.
#pragma once

#include <cstdint>

extern uint64_t key_table[23][128]; // Zobrist number by piece code and square (start-up)
extern uint64_t position_key;       // key over all pieces of the board (compute_keys, search)
extern uint64_t pawn_key;           // key over the pawns of the board (compute_keys, search)

// State of the lagged-Fibonacci generator behind random32 (random32 only).
constexpr int RANDOM_LAGS = 55;
extern uint32_t random_state[RANDOM_LAGS]; // the 55 words of the generator, seeded on first use
extern int random_j;                       // index of the short lag, 0..54
extern int random_k;                       // index of the long lag, the word written next, 0..54
extern int random_started;                 // 1 once the seed table has been loaded

uint32_t random32();
uint64_t random64();
// Draws the key table in its fixed order; the first draws of the generator.
void fill_key_table();
// Sets position_key and pawn_key from the board.
void compute_keys();

// The low half of a key as the signed 32-bit number the book files hold.
inline int32_t key_low(uint64_t key) { return static_cast<int32_t>(static_cast<uint32_t>(key)); }

void reset_key_state();
