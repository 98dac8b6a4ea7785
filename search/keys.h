// Position keys: the generator, the key table, and the keys of the board.
#pragma once

#include "search/search_thread.h"

#include <cstdint>

extern uint64_t key_table[23][128]; // Zobrist number by piece code and square (start-up)

// The lagged-Fibonacci generator that draws the key table; a fresh one draws the same
// numbers every time.
constexpr int RANDOM_LAGS = 55;
struct KeyRandom {
    uint32_t lags[RANDOM_LAGS]; // the 55 words, the seed table at first
    int j = 23;                 // index of the short lag, 0..54
    int k = 54;                 // index of the long lag, the word written next, 0..54

    KeyRandom();
    uint32_t next32();
    uint64_t next64();
};
// Draws the key table in its fixed order; the first draws of the generator.
void fill_key_table();
// Sets position_key and pawn_key from the board.
void compute_keys(SearchThread &pos);

// The low half of a key as the signed 32-bit number the book files hold.
inline int32_t key_low(uint64_t key) { return static_cast<int32_t>(static_cast<uint32_t>(key)); }
