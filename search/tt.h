// The transposition table: a power of two of buckets of two slots, 2^19 (16 MB) unless a
// front end chooses another size. One table serves the whole program and may be shared by
// several searches at once: each slot is two words written without locks, the key stored
// combined with the body, so that a slot read during another thread's write fails the probe.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

#include "core/side.h"
#include "search/score.h"

// The program's own table: 2^19 buckets, 16 MB, a static array that is never freed; its pages
// go back to the system while a larger table is in use.
constexpr int TT_BUCKETS = 524288;
constexpr int TT_DEFAULT_MEGABYTES = 16;
// The sizes resize accepts, in megabytes.
constexpr int TT_MIN_MEGABYTES = 1, TT_MAX_MEGABYTES = 1024;

// What a slot's score says about the position's value.
enum class Bound : uint8_t {
    None = 0,  // an empty slot, or a probe without a usable entry
    Exact = 1, // the score itself
    Upper = 2, // the value is at most the score
    Lower = 3, // the value is at least the score
};

// A slot's contents unpacked: what a store writes and what a probe reads.
struct TTEntry {
    uint64_t key;  // position key of the stored position
    int16_t score; // the score, or the window edge for a bound
    uint8_t side;  // side to move: 1 White, 2 Black; 0 empty
    int8_t draft;  // remaining depth when stored
    Bound bound;   // the kind of the score; None when empty
    int8_t from;   // from-square of the best move; 0 none
    int8_t to;     // to-square of the best move
};

namespace tt_detail {
// A slot's fields as they lie in its data word.
struct TTData {
    int16_t score;
    uint8_t side;
    int8_t draft;
    Bound bound;
    int8_t from;
    int8_t to;
    uint8_t unused;
};
static_assert(sizeof(TTData) == sizeof(uint64_t), "the fields fill one word");
constexpr uint64_t pack(int score, uint8_t side, int draft, Bound bound, int from, int to) {
    return std::bit_cast<uint64_t>(TTData{static_cast<int16_t>(score), side,
                                          static_cast<int8_t>(draft), bound,
                                          static_cast<int8_t>(from), static_cast<int8_t>(to), 0});
}
// The bits of from and to.
constexpr uint64_t MOVE_BITS = pack(0, 0, 0, Bound::None, -1, -1);
constexpr int16_t score_of(uint64_t data) { return std::bit_cast<TTData>(data).score; }
constexpr uint8_t side_of(uint64_t data) { return std::bit_cast<TTData>(data).side; }
constexpr int8_t draft_of(uint64_t data) { return std::bit_cast<TTData>(data).draft; }
constexpr Bound bound_of(uint64_t data) { return std::bit_cast<TTData>(data).bound; }
constexpr int8_t from_of(uint64_t data) { return std::bit_cast<TTData>(data).from; }
constexpr int8_t to_of(uint64_t data) { return std::bit_cast<TTData>(data).to; }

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

// One slot, 16 bytes: the data word (the entry's fields packed) and the key XOR the data word.
// Both words are read and written one at a time with relaxed atomics: a reader may see one
// word of one store and the other of another, and then the key no longer matches.
struct TTSlot {
    std::atomic<uint64_t> key_word; // key ^ data
    std::atomic<uint64_t> data;     // score, side, draft, bound, from, to
};
static_assert(sizeof(TTSlot) == 16, "a slot is two words");

// One bucket: slot 0 depth-preferred, slot 1 the rest.
using TTBucket = TTSlot[2];

// The side byte of a slot, which also picks the bucket: 1 White to move, 2 Black to move.
constexpr uint8_t tt_side_code(Side side) { return side == Side::White ? 1 : 2; }

class TranspositionTable {
  public:
    TranspositionTable();
    TranspositionTable(const TranspositionTable &) = delete;
    TranspositionTable &operator=(const TranspositionTable &) = delete;

    // Looks the key up for side S to move at a node with draft plies left, node_ply plies
    // below the root: the bound kind (None when nothing usable) with its score; may hand back
    // a move even with None. A broken slot is reported unless quiet. Written out where it is
    // called.
    template <Side S>
    Bound probe(uint64_t key, int draft, int node_ply, bool quiet, int &score, int &from,
                int &to) const;
    // Stores a node's result for side S to move, with the side's own bound as the node
    // received it and the node's other bound (White: alpha then beta; Black: beta then alpha).
    template <Side S>
    void store(uint64_t key, int draft, int node_ply, int from, int to, int own_at_entry,
               int other_bound, int score);
    // Erases the slots of the side's bucket (low half + side code) that hold the key.
    void remove(uint64_t key, Side side);
    void clear();
    // Gives the table megabytes of room, rounded down to a power of two within the accepted
    // sizes, and clears it. Up to 16 MB the program's own array is used (its first buckets);
    // a larger table is allocated here, so this must run outside any search, and the
    // program's own array then takes no memory. Returns the size in use, which stays as it
    // was when the allocation fails.
    int resize(int megabytes);
    // Size of the table in use, in megabytes.
    int megabytes() const;
    // Share of the first 1000 slots that hold an entry, in thousandths.
    int permille_used() const;

    // Bucket of a key with the given side to move: (low half + side) masked, wrapping at 32 bits.
    uint32_t bucket_of(uint64_t key, uint8_t side) const {
        return (static_cast<uint32_t>(key) + side) & mask_;
    }
    // Number of buckets in use - 1.
    uint32_t mask() const { return mask_; }
    // The buckets in use.
    const TTBucket *buckets() const { return table_; }
    // A slot's contents, and a slot written whole (for reports and tests).
    TTEntry entry(uint32_t bucket, int slot) const;
    void put(uint32_t bucket, int slot, const TTEntry &entry);

  private:
    // A slot of bucket index that passed the probe's key, side and draft tests holds no
    // bound: prints the side's consistency message (unless quiet) and ends the program.
    template <Side S>
    [[noreturn]] void report_broken(int slot_index, uint64_t key, uint32_t index, int draft,
                                    int node_ply, bool quiet) const;

    TTBucket *table_;     // the table in use, buckets 0..mask_
    uint32_t mask_;       // number of buckets in use - 1
    TTBucket *allocated_; // a table larger than the program's own array, or null
};

// The one table all searches share.
extern TranspositionTable transposition_table;

template <Side S>
inline Bound TranspositionTable::probe(uint64_t key, int draft, int node_ply, bool quiet,
                                       int &score, int &from, int &to) const {
    using namespace tt_detail;
    constexpr uint8_t side = tt_side_code(S);
    // 1. The side's bucket; each slot's two words are read once.
    const uint32_t index = bucket_of(key, side);
    const TTSlot *bucket = table_[index];
    uint64_t data[2];
    bool holds[2];
    // 2. The first slot with the key, the side and enough draft answers.
#pragma GCC unroll 2
    for (int i = 0; i < 2; ++i) {
        data[i] = bucket[i].data.load(std::memory_order_relaxed);
        holds[i] = (bucket[i].key_word.load(std::memory_order_relaxed) ^ data[i]) == key &&
                   side_of(data[i]) == side;
        if (!holds[i] || draft_of(data[i]) < draft) continue;
        from = from_of(data[i]);
        to = to_of(data[i]);
        const Bound bound = bound_of(data[i]);
        if (bound < Bound::Exact || bound > Bound::Lower)
            report_broken<S>(i, key, index, draft, node_ply, quiet);
        score = mate_counted_from_root(score_of(data[i]), node_ply);
        return bound;
    }
    // 3. Too shallow: only the move comes back, from slot 0 first.
    if (holds[0]) {
        from = from_of(data[0]);
        to = to_of(data[0]);
        if (from != 0) return Bound::None;
    }
    if (holds[1]) {
        from = from_of(data[1]);
        to = to_of(data[1]);
    }
    return Bound::None;
}

// Entry points on the shared table.
template <Side S>
inline Bound tt_probe(uint64_t key, int draft, int node_ply, bool quiet, int &score, int &from,
                      int &to) {
    return transposition_table.probe<S>(key, draft, node_ply, quiet, score, from, to);
}
template <Side S>
inline void tt_store(uint64_t key, int draft, int node_ply, int from, int to, int own_at_entry,
                     int other_bound, int score) {
    transposition_table.store<S>(key, draft, node_ply, from, to, own_at_entry, other_bound, score);
}
inline void tt_store_white(uint64_t key, int draft, int node_ply, int from, int to, int alpha,
                           int beta, int score) {
    tt_store<Side::White>(key, draft, node_ply, from, to, alpha, beta, score);
}
inline void tt_store_black(uint64_t key, int draft, int node_ply, int from, int to, int upper,
                           int lower, int score) {
    tt_store<Side::Black>(key, draft, node_ply, from, to, upper, lower, score);
}
inline Bound tt_probe_white(uint64_t key, int draft, int node_ply, bool quiet, int &score,
                            int &from, int &to) {
    return tt_probe<Side::White>(key, draft, node_ply, quiet, score, from, to);
}
inline Bound tt_probe_black(uint64_t key, int draft, int node_ply, bool quiet, int &score,
                            int &from, int &to) {
    return tt_probe<Side::Black>(key, draft, node_ply, quiet, score, from, to);
}
inline void tt_remove(uint64_t key, Side side) { transposition_table.remove(key, side); }
inline void tt_clear() { transposition_table.clear(); }
inline int tt_resize(int megabytes) { return transposition_table.resize(megabytes); }
inline int tt_megabytes() { return transposition_table.megabytes(); }
inline int tt_permille_used() { return transposition_table.permille_used(); }

// Clears the table in use; its size is a setting of the front end and stays.
void reset_tt_state();
