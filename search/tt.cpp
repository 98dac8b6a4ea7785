// The transposition table: depth-preferred stores, probes with consistency checks, removal.
#include "search/tt.h"

#include <new>

#include "core/print.h"
#include "core/side.h"
#include "platform/memory.h"
#include "platform/program_end.h"
#include "search/score.h"

namespace {

// Page-aligned, so that all its pages can be given back while a larger table is in use.
alignas(4096) TTBucket default_table[TT_BUCKETS];
static_assert(sizeof default_table == TT_DEFAULT_MEGABYTES * 1024 * 1024,
              "two 16-byte slots per bucket");
constexpr int BUCKETS_PER_MEGABYTE = 1024 * 1024 / sizeof(TTBucket);

using namespace tt_detail;

// The bound a score makes that reaches the side's other bound (White's beta, Black's alpha):
// a lower bound for White, an upper bound for Black; the own bound makes the other kind.
template <Side S> constexpr Bound cut_bound = S == Side::White ? Bound::Lower : Bound::Upper;
template <Side S> constexpr Bound fail_bound = S == Side::White ? Bound::Upper : Bound::Lower;

// Writes a slot's two words; the key word goes last, combined with the data it belongs to.
inline void write_slot(TTSlot &slot, uint64_t key, uint64_t data) {
    slot.data.store(data, std::memory_order_relaxed);
    slot.key_word.store(key ^ data, std::memory_order_relaxed);
}

} // namespace

TranspositionTable transposition_table;

TranspositionTable::TranspositionTable()
    : table_(default_table), mask_(TT_BUCKETS - 1), allocated_(nullptr) {}

template <Side S>
void TranspositionTable::report_broken(int slot_index, uint64_t key, uint32_t index, int draft,
                                       int node_ply, bool quiet) const {
    const TTEntry slot0 = entry(index, 0);
    if constexpr (S == Side::White) {
        if (!quiet) print_always(slot_index == 0 ? "ERROR #2\n" : "ERROR #1\n");
    } else if (slot_index == 1) {
        if (!quiet) print_always("ERROR #3\n");
    } else {
        if (!quiet)
            print_always(
                "ERROR #4\npos:%ld\nindex:%d\nhash_table_draft[index][0]:%d\n"
                "hash_table_score[index][0]:%d\nhash_table_bound[index][0]:%d\nply:%d\nDMAX:%d\n",
                static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(key))),
                static_cast<int>(index), slot0.draft, slot0.score, static_cast<int>(slot0.bound),
                node_ply, node_ply + draft);
    }
    end_program(0);
}
template void TranspositionTable::report_broken<Side::White>(int, uint64_t, uint32_t, int, int,
                                                             bool) const;
template void TranspositionTable::report_broken<Side::Black>(int, uint64_t, uint32_t, int, int,
                                                             bool) const;

template <Side S>
void TranspositionTable::store(uint64_t key, int draft, int node_ply, int from, int to,
                               int own_at_entry, int other_bound, int score) {
    // 1. The side's bucket.
    TTSlot *bucket = table_[bucket_of(key, tt_side_code(S))];
    // 2. A shallower entry goes to slot 1; otherwise slot 0 moves down, whatever it holds.
    TTSlot *slot = &bucket[1];
    const uint64_t data0 = bucket[0].data.load(std::memory_order_relaxed);
    uint64_t old = bucket[1].data.load(std::memory_order_relaxed);
    if (draft >= draft_of(data0)) {
        bucket[1].data.store(data0, std::memory_order_relaxed);
        bucket[1].key_word.store(bucket[0].key_word.load(std::memory_order_relaxed),
                                 std::memory_order_relaxed);
        slot = &bucket[0];
        old = data0;
    }
    // 3. Bound kind and stored score; the edge the side's search reaches for is tested first.
    // A mate score is kept counted from this node.
    Bound bound;
    int stored;
    if (at_least<S>(score, other_bound)) {
        bound = cut_bound<S>;
        stored = other_bound;
    } else if (at_least<other<S>>(score, own_at_entry)) {
        bound = fail_bound<S>;
        stored = own_at_entry;
    } else {
        bound = Bound::Exact;
        stored = score;
    }
    // 4. Key, draft, side; a store without a move keeps the slot's old move fields.
    uint64_t data =
        pack(mate_counted_from_node(stored, node_ply), tt_side_code(S), draft, bound, from, to);
    if (from == 0) data = (data & ~MOVE_BITS) | (old & MOVE_BITS);
    write_slot(*slot, key, data);
}

template void TranspositionTable::store<Side::White>(uint64_t, int, int, int, int, int, int, int);
template void TranspositionTable::store<Side::Black>(uint64_t, int, int, int, int, int, int, int);

TTEntry TranspositionTable::entry(uint32_t bucket, int slot) const {
    const TTSlot &s = table_[bucket][slot];
    const uint64_t data = s.data.load(std::memory_order_relaxed);
    const uint64_t key = s.key_word.load(std::memory_order_relaxed) ^ data;
    return TTEntry{key,           score_of(data), side_of(data), draft_of(data), bound_of(data),
                   from_of(data), to_of(data)};
}

void TranspositionTable::put(uint32_t bucket, int slot, const TTEntry &e) {
    write_slot(table_[bucket][slot], e.key, pack(e.score, e.side, e.draft, e.bound, e.from, e.to));
}

void TranspositionTable::remove(uint64_t key, Side side) {
    // The side only picks the bucket; the slots' side bytes are not compared.
    TTSlot *bucket = table_[bucket_of(key, tt_side_code(side))];
    for (int i : {1, 0}) {
        const uint64_t data = bucket[i].data.load(std::memory_order_relaxed);
        if ((bucket[i].key_word.load(std::memory_order_relaxed) ^ data) == key)
            write_slot(bucket[i], 0, 0);
    }
}

void TranspositionTable::clear() {
    clear_table(table_, (static_cast<std::size_t>(mask_) + 1) * sizeof(TTBucket));
}

int TranspositionTable::megabytes() const {
    return static_cast<int>((static_cast<std::size_t>(mask_) + 1) / BUCKETS_PER_MEGABYTE);
}

int TranspositionTable::resize(int wanted) {
    // 1. A power of two within the accepted sizes.
    int size = TT_MIN_MEGABYTES;
    while (size < TT_MAX_MEGABYTES && size * 2 <= wanted) size *= 2;
    const std::size_t buckets = static_cast<std::size_t>(size) * BUCKETS_PER_MEGABYTE;
    // 2. Up to the default size the program's own array serves; a larger table is allocated
    // before an allocated one goes, so that a failure leaves the table of its size.
    if (size <= TT_DEFAULT_MEGABYTES) {
        delete[] allocated_;
        allocated_ = nullptr;
        table_ = default_table;
        // The buckets past the smaller size are not in use.
        release_table(default_table + buckets, sizeof default_table - buckets * sizeof(TTBucket));
    } else if (size != megabytes() || allocated_ == nullptr) {
        // The program's own array is left for the larger table: its pages go back to the
        // system before the new table is built (which zeroes it), so that the two are never
        // resident at once. Should the allocation fail, it serves on, empty.
        if (allocated_ == nullptr) release_table(default_table, sizeof default_table);
        TTBucket *table = new (std::nothrow) TTBucket[buckets];
        if (table == nullptr) return megabytes();
        delete[] allocated_;
        allocated_ = table;
        table_ = table;
    }
    mask_ = static_cast<uint32_t>(buckets - 1);
    // 3. An empty table.
    clear();
    return size;
}

int TranspositionTable::permille_used() const {
    constexpr int SAMPLED_BUCKETS = 500;
    int used = 0;
    for (uint32_t b = 0; b < SAMPLED_BUCKETS; ++b)
        for (int i = 0; i < 2; ++i) used += entry(b, i).side != 0;
    return used;
}

void reset_tt_state() { transposition_table.clear(); }
