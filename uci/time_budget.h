// The time a search may use: from the GUI's clock values a soft limit (no new iteration is
// started past it) and a hard limit (the poll stops the search), both in milliseconds.
#pragma once

// The milliseconds clock of the front end: a steady clock unless a test installs another.
extern long long (*milliseconds_now)();
long long steady_milliseconds();

// What a go says about time, for the side to move. -1 marks a value the GUI did not give.
struct ClockValues {
    long long time_left = -1; // wtime or btime of the side to move
    long long increment = 0;  // winc or binc
    int moves_to_go = 0;      // movestogo; 0 sudden death
    long long move_time = -1; // movetime
};

// A search's limits in milliseconds from its start; -1 for none.
struct TimeBudget {
    long long share = -1; // the move's share of the clock; -1 without a clock
    long long soft = -1;
    long long hard = -1;
};

// Kept back from a movetime, for the same delays.
constexpr long long MOVE_TIME_MARGIN_MS = 10;
// Moves the time left is spread over in sudden death (movestogo 0).
constexpr int MOVES_HORIZON = 30;

// The budget of one move, with overhead_ms (Move Overhead) of the time left kept back for
// the GUI's and the system's delays; see the README for how it is computed.
TimeBudget time_budget(const ClockValues &clock, long long overhead_ms);
