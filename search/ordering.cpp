// Move ordering: the next-move picker, the killer slots and the history counters.
#include "search/ordering.h"

#include <cstring>

#include "movegen/movestack.h"
#include "search/search_state.h"

int history_increment[64];

namespace {

using picker_detail::END_MARK;
using picker_detail::NEVER_CHOSEN;
constexpr unsigned HISTORY_MASK = 0x3FFFFFFF;

constexpr int clamp_int(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// The best up to n entries of the row from first in picking order, into order: scores above
// NEVER_CHOSEN, the larger first and the lower index first among equal ones, the scan ending
// at the first end mark. Returns how many were found. The kept entries stay sorted; a score
// is only compared further when it beats the worst kept one, and the end mark, being the
// largest score, is only tested for then.
int best_in_order(SearchThread &pos, int first, int *order, int n) {
    int kept = 0;
    int worst = NEVER_CHOSEN; // score an entry must beat to be kept
    for (int i = first;; ++i) {
        const int score = pos.move_score[i];
        if (score <= worst) continue;
        if (score == END_MARK) break;
        // Insert behind the kept entries that score at least as much.
        int k = kept < n ? kept++ : n - 1;
        while (k > 0 && pos.move_score[order[k - 1]] < score) {
            order[k] = order[k - 1];
            --k;
        }
        order[k] = i;
        if (kept == n) worst = pos.move_score[order[n - 1]];
    }
    return kept;
}

} // namespace

[[gnu::noinline]] int PickAhead::pick_after_scan(SearchThread &pos, int first, int last_entry) {
    count = best_in_order(pos, first, order, SIZE);
    next = 0;
    last = last_entry;
    if (next >= count) return -1;
    handed = order[next++];
    return handed;
}

void fill_history_increments() {
    // By remaining depth: 0 gains nothing, 1..16 gain 1, 2, 4, ..., 32768, deeper 65536.
    history_increment[0] = 0;
    for (int d = 1; d < 64; ++d) history_increment[d] = d <= 16 ? 1 << (d - 1) : 65536;
}

void raise_history(SearchThread &pos, int from, int to) {
    // Castling codes and other values outside the table are not counted.
    if (from < 0 || from >= 128 || to < 0 || to >= 128) return;
    int remaining = clamp_int(pos.DMAX - pos.ply, 0, 63);
    unsigned raised = static_cast<unsigned>(pos.history_table[from][to]) +
                      static_cast<unsigned>(history_increment[remaining]);
    pos.history_table[from][to] = static_cast<int>(raised & HISTORY_MASK);
}

void age_history(SearchThread &pos) {
    for (int from = 0; from <= 98; ++from)
        for (int to = 0; to <= 98; ++to) pos.history_table[from][to] /= 8;
}

void seed_killers(SearchThread &pos, int count) {
    // The root's variation, entry i-1 into the slot of ply i; the killer slots end at ply 63.
    count = clamp_int(count, 0, 63);
    for (int i = 1; i <= count; ++i) {
        pos.killer_from[i] = pos.pv_from[1][i - 1];
        pos.killer_to[i] = pos.pv_to[1][i - 1];
    }
}
