// The transposition table: 2^19 buckets of two slots.
#pragma once

#include <cstdint>

#include "core/side.h"

constexpr int TT_BUCKETS = 524288;
constexpr uint32_t TT_MASK = TT_BUCKETS - 1;

// What a slot's score says about the position's value.
enum class Bound : uint8_t {
    None = 0,  // an empty slot, or a probe without a usable entry
    Exact = 1, // the score itself
    Upper = 2, // the value is at most the score
    Lower = 3, // the value is at least the score
};

// One slot; the table is 16 MB.
struct TTSlot {
    uint64_t key;  // position key of the stored position
    int16_t score; // the score, or the window edge for a bound
    uint8_t side;  // side to move: 1 White, 2 Black; 0 empty
    int8_t draft;  // remaining depth DMAX - ply when stored
    Bound bound;   // the kind of the score; None when empty
    int8_t from;   // from-square of the best move; 0 none
    int8_t to;     // to-square of the best move
};

extern TTSlot hash_table[TT_BUCKETS][2]; // slot 0 depth-preferred, slot 1 the rest (stores)

// The side byte of a slot, which also picks the bucket: 1 White to move, 2 Black to move.
constexpr uint8_t tt_side_code(Side side) { return side == Side::White ? 1 : 2; }

// Stores a node's result for the side to move, with the side's own bound as the node
// received it and the node's other bound (White: alpha then beta; Black: beta then alpha).
template <Side S>
void tt_store(uint64_t key, int from, int to, int own_at_entry, int other_bound, int score);
// Looks the key up for the side to move: the bound kind (None when nothing usable) with its
// score; may hand back a move even with None.
template <Side S> Bound tt_probe(uint64_t key, int &score, int &from, int &to);

inline void tt_store_white(uint64_t key, int from, int to, int alpha, int beta, int score) {
    tt_store<Side::White>(key, from, to, alpha, beta, score);
}
inline void tt_store_black(uint64_t key, int from, int to, int upper, int lower, int score) {
    tt_store<Side::Black>(key, from, to, upper, lower, score);
}
inline Bound tt_probe_white(uint64_t key, int &score, int &from, int &to) {
    return tt_probe<Side::White>(key, score, from, to);
}
inline Bound tt_probe_black(uint64_t key, int &score, int &from, int &to) {
    return tt_probe<Side::Black>(key, score, from, to);
}
// Erases the slots of the side's bucket (low half + side code) that hold the key.
void tt_remove(uint64_t key, Side side);
void tt_clear();

void reset_tt_state();
