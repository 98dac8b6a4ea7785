// The transposition table: a power of two of buckets of two slots, 2^19 (16 MB) unless a
// front end chooses another size.
#pragma once

#include <cstdint>

#include "core/side.h"
#include "movegen/ply_state.h"
#include "search/score.h"

// The program's own table: 2^19 buckets, 16 MB, a static array that is never freed; its pages
// go back to the system while a larger table is in use.
constexpr int TT_BUCKETS = 524288;
constexpr int TT_DEFAULT_MEGABYTES = 16;
// The sizes tt_resize accepts, in megabytes.
constexpr int TT_MIN_MEGABYTES = 1, TT_MAX_MEGABYTES = 1024;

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

// One bucket: slot 0 depth-preferred, slot 1 the rest.
using TTBucket = TTSlot[2];

extern TTBucket *hash_table; // the table in use, buckets 0..tt_mask (stores; tt_resize)
extern uint32_t tt_mask;     // number of buckets in use - 1 (tt_resize)

// The side byte of a slot, which also picks the bucket: 1 White to move, 2 Black to move.
constexpr uint8_t tt_side_code(Side side) { return side == Side::White ? 1 : 2; }

// Stores a node's result for the side to move, with the side's own bound as the node
// received it and the node's other bound (White: alpha then beta; Black: beta then alpha).
template <Side S>
void tt_store(uint64_t key, int from, int to, int own_at_entry, int other_bound, int score);
namespace tt_detail {
// Bucket of a key with the given side to move: (low half + side) masked, wrapping at 32 bits.
inline uint32_t bucket_of(uint64_t key, uint32_t side) {
    return (static_cast<uint32_t>(key) + side) & tt_mask;
}
inline bool holds(const TTSlot &slot, uint64_t key, uint8_t side) {
    return slot.key == key && slot.side == side;
}
// A mate score counts its plies from the root. The table keeps it counted from the stored
// node (mate_counted_from_node, on a store) and hands it back counted from the root again
// at the probing node's ply (mate_counted_from_root), so that a position reached at another
// ply, or in a later search, carries its own distance. The widest window's edges are no
// scores and stay as they are.
inline int mate_counted_from_node(int score, int node_ply) {
    if (score > MATE_THRESHOLD && score < SCORE_INFINITY)
        return score + KING_TAKEN_PER_PLY * node_ply;
    if (score < -MATE_THRESHOLD && score > -SCORE_INFINITY)
        return score - KING_TAKEN_PER_PLY * node_ply;
    return score;
}
inline int mate_counted_from_root(int stored, int node_ply) {
    if (stored > MATE_THRESHOLD && stored != SCORE_INFINITY)
        return stored - KING_TAKEN_PER_PLY * node_ply;
    if (stored < -MATE_THRESHOLD && stored != -SCORE_INFINITY)
        return stored + KING_TAKEN_PER_PLY * node_ply;
    return stored;
}
} // namespace tt_detail

// A slot of bucket index that passed the probe's key, side and draft tests holds no bound:
// prints the side's consistency message (unless quiet) and ends the program.
template <Side S> [[noreturn]] void tt_report_broken(int slot_index, uint64_t key, uint32_t index);

// Looks the key up for the side to move: the bound kind (None when nothing usable) with its
// score; may hand back a move even with None. Written out where it is called.
template <Side S> inline Bound tt_probe(uint64_t key, int &score, int &from, int &to) {
    using namespace tt_detail;
    // 1. The side's bucket and the remaining depth.
    uint32_t index = bucket_of(key, tt_side_code(S));
    const TTSlot *bucket = hash_table[index];
    int d = DMAX - ply;
    // 2. The first slot with the key, the side and enough draft answers.
    for (int i = 0; i < 2; ++i) {
        const TTSlot &slot = bucket[i];
        if (!holds(slot, key, tt_side_code(S)) || slot.draft < d) continue;
        from = slot.from;
        to = slot.to;
        if (slot.bound < Bound::Exact || slot.bound > Bound::Lower)
            tt_report_broken<S>(i, key, index);
        score = mate_counted_from_root(slot.score, ply);
        return slot.bound;
    }
    // 3. Too shallow: only the move comes back, from slot 0 first.
    if (holds(bucket[0], key, tt_side_code(S))) {
        from = bucket[0].from;
        to = bucket[0].to;
        if (from != 0) return Bound::None;
    }
    if (holds(bucket[1], key, tt_side_code(S))) {
        from = bucket[1].from;
        to = bucket[1].to;
    }
    return Bound::None;
}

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

// Gives the table megabytes of room, rounded down to a power of two within the accepted
// sizes, and clears it. Up to 16 MB the program's own array is used (its first buckets);
// a larger table is allocated here, so this must run outside any search, and the program's
// own array then takes no memory. Returns the size in use, which stays as it was when the
// allocation fails.
int tt_resize(int megabytes);
// Size of the table in use, in megabytes.
int tt_megabytes();
// Share of the first 1000 slots that hold an entry, in thousandths.
int tt_permille_used();

// Clears the table in use; its size is a setting of the front end and stays.
void reset_tt_state();
