// Move ordering: the picker, killer slots, history table and its increments.
#pragma once

#include "movegen/history_table.h" // the counters that raise_history and age_history change
#include "movegen/movestack.h"
#include "search/search_thread.h"

extern int history_increment[64]; // counter increment by remaining depth (start-up)

// Fills history_increment.
void fill_history_increments();
// The picker's marks and the part of it that is not written out where it is called.
namespace picker_detail {
constexpr int END_MARK = 2147483647;
constexpr int NEVER_CHOSEN = -16384; // scores at or below this are never picked
constexpr int HANDED_OUT = -32768;   // the mark of an entry already picked
constexpr int LONG_LIST = 16;        // lists of at least this many entries look ahead

// The next entry in picking order of the long list first..last of the row, -1 for none;
// each row keeps the next few entries from one scan of its list for its next picks.
inline int pick_from_long_list(SearchThread &pos, int row, int first, int last) {
    return pos.pick_ahead[row].pick(pos, first, last);
}

// The first entry from first with the best score above NEVER_CHOSEN, -1 for none; the scan
// ends at the first end mark, which as the largest score is only tested for when a score beats
// the best so far.
inline int first_best(SearchThread &pos, int first) {
    int best = NEVER_CHOSEN, chosen = -1;
    for (int i = first;; ++i) {
        const int score = pos.move_score[i];
        if (score > best) {
            if (score == END_MARK) break;
            best = score;
            chosen = i;
        }
    }
    return chosen;
}
} // namespace picker_detail

// The kept entries are handed out while they are those of the same list: its last entry is the
// same, and the entry handed out before is still marked.
inline int PickAhead::pick(SearchThread &pos, int first, int last_entry) {
    if (next >= count || last != last_entry || handed < first || handed > last_entry ||
        pos.move_score[handed] != picker_detail::HANDED_OUT) [[unlikely]]
        return pick_after_scan(pos, first, last_entry);
    handed = order[next++];
    return handed;
}

// Index of the best unused entry of the row from first up to last, for a caller whose row and
// last are within the stack (first = ply * MOVE_ROW_SIZE, first - 1 <= last < first +
// MOVE_ROW_SIZE, as a generator of that ply leaves them); marks it used.
inline int pick_in_row(SearchThread &pos, int first, int last) {
    using namespace picker_detail;
    // 1. End mark behind the list.
    pos.move_score[last + 1] = END_MARK;
    // 2. Strictly best score up to the first end mark, so the lowest index wins a tie.
    const int chosen = last - first + 1 >= LONG_LIST
                           ? pick_from_long_list(pos, first / MOVE_ROW_SIZE, first, last)
                           : first_best(pos, first);
    // A caller that asks more often than the list has entries gets the row's first entry.
    if (chosen < 0) return first;
    // 3. Mark it handed out.
    pos.move_score[chosen] = HANDED_OUT;
    return chosen;
}

// Index of the best unused entry of row ply up to last; marks it used.
inline int pick_next_move(SearchThread &pos, int last) {
    // The row of the current ply; a last outside the stack is pulled back into it.
    const int row = pos.ply < 0 ? 0 : pos.ply > MOVE_STACK_ROWS - 1 ? MOVE_STACK_ROWS - 1 : pos.ply;
    const int first = row * MOVE_ROW_SIZE;
    if (last < first - 1) last = first - 1;
    if (last > MOVE_STACK_SIZE - 1) last = MOVE_STACK_SIZE - 1;
    return pick_in_row(pos, first, last);
}
void raise_history(SearchThread &pos, int from, int to);
void age_history(SearchThread &pos);
void seed_killers(SearchThread &pos, int count);
