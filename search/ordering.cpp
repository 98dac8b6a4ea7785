// Move ordering: the next-move picker, the killer slots and the history counters.
#include "search/ordering.h"

#include <cstring>

#include "movegen/movestack.h"
#include "search/search_state.h"

int killer_from[64];
int killer_to[64];
int history_increment[64];

namespace {

using picker_detail::END_MARK;
using picker_detail::HANDED_OUT;
using picker_detail::NEVER_CHOSEN;
constexpr unsigned HISTORY_MASK = 0x3FFFFFFF;

constexpr int clamp_int(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// The best up to n entries of the row from first in picking order, into order: scores above
// NEVER_CHOSEN, the larger first and the lower index first among equal ones, the scan ending
// at the first end mark. Returns how many were found. The kept entries stay sorted; a score
// is only compared further when it beats the worst kept one, and the end mark, being the
// largest score, is only tested for then.
int best_in_order(int first, int *order, int n) {
    int kept = 0;
    int worst = NEVER_CHOSEN; // score an entry must beat to be kept
    for (int i = first;; ++i) {
        const int score = move_score[i];
        if (score <= worst) continue;
        if (score == END_MARK) break;
        // Insert behind the kept entries that score at least as much.
        int k = kept < n ? kept++ : n - 1;
        while (k > 0 && move_score[order[k - 1]] < score) {
            order[k] = order[k - 1];
            --k;
        }
        order[k] = i;
        if (kept == n) worst = move_score[order[n - 1]];
    }
    return kept;
}

// The picker's look-ahead for one row: the next entries in picking order, taken from one scan
// of a long list, which its next picks hand out without scanning again. They stay valid while
// the list is the same one: its last entry is the same, and the entry handed out before is
// still marked, which a new list of that length would have overwritten.
struct PickAhead {
    static constexpr int SIZE = 8; // entries kept from one scan
    int order[SIZE];               // row indices, best first
    int count = 0;                 // entries kept
    int next = 0;                  // the next one to hand out
    int last = -1;                 // the list's last entry when they were kept
    int handed = -1;               // the entry handed out last

    // The next entry of the list first..last in picking order, -1 for none.
    [[gnu::noinline]] int pick(int first, int last_entry) {
        if (next >= count || last != last_entry || handed < first || handed > last_entry ||
            move_score[handed] != HANDED_OUT) {
            count = best_in_order(first, order, SIZE);
            next = 0;
            last = last_entry;
        }
        if (next >= count) return -1;
        handed = order[next++];
        return handed;
    }
};
PickAhead pick_ahead[MOVE_STACK_ROWS]; // by row (ply)

} // namespace

void reset_ordering_state() {
    for (PickAhead &ahead : pick_ahead) ahead = PickAhead{};
    std::memset(killer_from, 0, sizeof killer_from);
    std::memset(killer_to, 0, sizeof killer_to);
    std::memset(history_increment, 0, sizeof history_increment);
}

void fill_history_increments() {
    // By remaining depth: 0 gains nothing, 1..16 gain 1, 2, 4, ..., 32768, deeper 65536.
    history_increment[0] = 0;
    for (int d = 1; d < 64; ++d) history_increment[d] = d <= 16 ? 1 << (d - 1) : 65536;
}

int picker_detail::pick_from_long_list(int row, int first, int last) {
    return pick_ahead[row].pick(first, last);
}

void raise_history(int from, int to) {
    // Castling codes and other values outside the table are not counted.
    if (from < 0 || from >= 128 || to < 0 || to >= 128) return;
    int remaining = clamp_int(DMAX - ply, 0, 63);
    unsigned raised = static_cast<unsigned>(history_table[from][to]) +
                      static_cast<unsigned>(history_increment[remaining]);
    history_table[from][to] = static_cast<int>(raised & HISTORY_MASK);
}

void age_history() {
    for (int from = 0; from <= 98; ++from)
        for (int to = 0; to <= 98; ++to) history_table[from][to] /= 8;
}

void seed_killers(int count) {
    // The root's variation, entry i-1 into the slot of ply i; the killer slots end at ply 63.
    count = clamp_int(count, 0, 63);
    for (int i = 1; i <= count; ++i) {
        killer_from[i] = pv_from[1][i - 1];
        killer_to[i] = pv_to[1][i - 1];
    }
}
