// The transposition table: 2^19 buckets of two slots.
#pragma once

#include <cstdint>

constexpr int TT_BUCKETS = 524288;
constexpr uint32_t TT_MASK = TT_BUCKETS - 1;

// One slot; the table is 16 MB.
struct TTSlot {
    uint64_t key;  // position key of the stored position
    int16_t score; // the score, or the window edge for a bound
    uint8_t side;  // side to move: 1 White, 2 Black; 0 empty
    int8_t draft;  // remaining depth DMAX - ply when stored
    uint8_t bound; // 1 exact, 2 upper bound, 3 lower bound; 0 empty
    int8_t from;   // from-square of the best move; 0 none
    int8_t to;     // to-square of the best move
};

extern TTSlot hash_table[TT_BUCKETS][2]; // slot 0 depth-preferred, slot 1 the rest (stores)

void tt_store_white(uint64_t key, int from, int to, int alpha, int beta, int score);
void tt_store_black(uint64_t key, int from, int to, int upper, int lower, int score);
// 0 when nothing usable, else the bound code; may hand back a move even when 0.
int tt_probe_white(uint64_t key, int &score, int &from, int &to);
int tt_probe_black(uint64_t key, int &score, int &from, int &to);
// Erases the slots of the bucket (low + side) holding the key.
void tt_remove(uint64_t key, int side);
void tt_clear();

void reset_tt_state();
