// The transposition table: depth-preferred stores, probes with consistency checks, removal.
#include "search/tt.h"

#include <new>

#include "core/print.h"
#include "core/side.h"
#include "platform/memory.h"
#include "platform/program_end.h"
#include "search/score.h"
#include "search/search_state.h"

namespace {

// Page-aligned, so that all its pages can be given back while a larger table is in use.
alignas(4096) TTBucket default_table[TT_BUCKETS];
static_assert(sizeof default_table == TT_DEFAULT_MEGABYTES * 1024 * 1024,
              "two 16-byte slots per bucket");
constexpr int BUCKETS_PER_MEGABYTE = 1024 * 1024 / sizeof(TTBucket);

TTBucket *allocated_table = nullptr; // a table larger than the default one, or null (tt_resize)

using tt_detail::bucket_of;
using tt_detail::holds;

// The bound a score makes that reaches the side's other bound (White's beta, Black's alpha):
// a lower bound for White, an upper bound for Black; the own bound makes the other kind.
template <Side S> constexpr Bound cut_bound = S == Side::White ? Bound::Lower : Bound::Upper;
template <Side S> constexpr Bound fail_bound = S == Side::White ? Bound::Upper : Bound::Lower;

} // namespace

template <Side S> void tt_report_broken(int slot_index, uint64_t key, uint32_t index) {
    const TTSlot &slot0 = hash_table[index][0];
    if constexpr (S == Side::White) {
        print(slot_index == 0 ? "ERROR #2\n" : "ERROR #1\n");
    } else if (slot_index == 1) {
        print("ERROR #3\n");
    } else {
        print("ERROR #4\npos:%ld\nindex:%d\nhash_table_draft[index][0]:%d\n"
              "hash_table_score[index][0]:%d\nhash_table_bound[index][0]:%d\nply:%d\nDMAX:%d\n",
              static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(key))),
              static_cast<int>(index), slot0.draft, slot0.score, static_cast<int>(slot0.bound), ply,
              DMAX);
    }
    end_program(0);
}
template void tt_report_broken<Side::White>(int slot_index, uint64_t key, uint32_t index);
template void tt_report_broken<Side::Black>(int slot_index, uint64_t key, uint32_t index);

TTBucket *hash_table = default_table;
uint32_t tt_mask = TT_BUCKETS - 1;

template <Side S>
void tt_store(uint64_t key, int from, int to, int own_at_entry, int other_bound, int score) {
    // 1. Nothing is written while the search is being stopped.
    if (search_stop != SEARCH_GOES_ON) return;
    // 2. The side's bucket and the remaining depth.
    TTSlot *bucket = hash_table[bucket_of(key, tt_side_code(S))];
    int d = DMAX - ply;
    // 3. A shallower entry goes to slot 1; otherwise slot 0 moves down, whatever it holds.
    TTSlot *slot = &bucket[1];
    if (d >= bucket[0].draft) {
        bucket[1] = bucket[0];
        slot = &bucket[0];
    }
    // 4. Key, draft, side; a store without a move keeps the slot's old move fields.
    slot->key = key;
    slot->draft = static_cast<int8_t>(d);
    slot->side = tt_side_code(S);
    if (from != 0) {
        slot->from = static_cast<int8_t>(from);
        slot->to = static_cast<int8_t>(to);
    }
    // 5. Bound kind and stored score; the edge the side's search reaches for is tested first.
    // A mate score is kept counted from this node.
    int stored;
    if (at_least<S>(score, other_bound)) {
        slot->bound = cut_bound<S>;
        stored = other_bound;
    } else if (at_least<other<S>>(score, own_at_entry)) {
        slot->bound = fail_bound<S>;
        stored = own_at_entry;
    } else {
        slot->bound = Bound::Exact;
        stored = score;
    }
    slot->score = static_cast<int16_t>(tt_detail::mate_counted_from_node(stored, ply));
}

template void tt_store<Side::White>(uint64_t, int, int, int, int, int);
template void tt_store<Side::Black>(uint64_t, int, int, int, int, int);

void tt_remove(uint64_t key, Side side) {
    // The side only picks the bucket; the slots' side bytes are not compared.
    TTSlot *bucket = hash_table[bucket_of(key, tt_side_code(side))];
    if (bucket[1].key == key) bucket[1] = TTSlot{};
    if (bucket[0].key == key) bucket[0] = TTSlot{};
}

void tt_clear() {
    clear_table(hash_table, (static_cast<std::size_t>(tt_mask) + 1) * sizeof(TTBucket));
}

int tt_megabytes() {
    return static_cast<int>((static_cast<std::size_t>(tt_mask) + 1) / BUCKETS_PER_MEGABYTE);
}

int tt_resize(int megabytes) {
    // 1. A power of two within the accepted sizes.
    int size = TT_MIN_MEGABYTES;
    while (size < TT_MAX_MEGABYTES && size * 2 <= megabytes) size *= 2;
    const std::size_t buckets = static_cast<std::size_t>(size) * BUCKETS_PER_MEGABYTE;
    // 2. Up to the default size the program's own array serves; a larger table is allocated
    // before the old one goes, so that a failure leaves the table as it was.
    if (size <= TT_DEFAULT_MEGABYTES) {
        delete[] allocated_table;
        allocated_table = nullptr;
        hash_table = default_table;
        // The buckets past the smaller size are not in use.
        release_table(default_table + buckets, sizeof default_table - buckets * sizeof(TTBucket));
    } else if (size != tt_megabytes() || allocated_table == nullptr) {
        TTBucket *table = new (std::nothrow) TTBucket[buckets];
        if (table == nullptr) return tt_megabytes();
        // The program's own array is left for the larger table: its pages go back to the
        // system before the new table is cleared, so that the two are never resident at once.
        if (allocated_table == nullptr) release_table(default_table, sizeof default_table);
        delete[] allocated_table;
        allocated_table = table;
        hash_table = table;
    }
    tt_mask = static_cast<uint32_t>(buckets - 1);
    // 3. An empty table.
    tt_clear();
    return size;
}

int tt_permille_used() {
    constexpr int SAMPLED_BUCKETS = 500;
    int used = 0;
    for (int b = 0; b < SAMPLED_BUCKETS; ++b)
        for (const TTSlot &slot : hash_table[b]) used += slot.side != 0;
    return used;
}

void reset_tt_state() { tt_clear(); }
