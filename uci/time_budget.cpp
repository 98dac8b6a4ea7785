// The time budget of a move.
#include "uci/time_budget.h"

#include <algorithm>
#include <chrono>

long long steady_milliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

long long (*milliseconds_now)() = steady_milliseconds;

TimeBudget time_budget(const ClockValues &clock, long long overhead_ms) {
    TimeBudget budget;
    // 1. A fixed time per move: all of it but a small margin, in one limit.
    if (clock.move_time >= 0) {
        budget.hard = std::max(0LL, clock.move_time - MOVE_TIME_MARGIN_MS);
        budget.soft = budget.hard;
    }
    if (clock.time_left < 0) return budget;
    // 2. The time that can be spent at all: what is left but the overhead.
    const long long usable = std::max(0LL, clock.time_left - std::max(0LL, overhead_ms));
    const long long increment = std::max(0LL, clock.increment);
    // 3. The share of this move: the usable time spread over the moves to go (or the
    // horizon), and most of the increment, which comes back after the move.
    const int moves = clock.moves_to_go > 0 ? clock.moves_to_go : MOVES_HORIZON;
    const long long share = usable / moves + increment * 3 / 4;
    // 4. The hard limit: three shares, never more than a third of the usable time (half of
    // it on the last move before the time control); the soft limit: half a share, below it.
    const long long cap = clock.moves_to_go == 1 ? usable / 2 : usable / 3;
    const long long hard = std::min(share * 3, cap);
    const long long soft = std::min(share / 2, hard);
    budget.share = share;
    budget.hard = budget.hard < 0 ? hard : std::min(budget.hard, hard);
    budget.soft = budget.soft < 0 ? soft : std::min(budget.soft, soft);
    return budget;
}
