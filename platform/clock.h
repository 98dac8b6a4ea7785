// The tick clock: 91 ticks per second.
#pragma once

class TickClock {
  public:
    virtual ~TickClock() = default;
    // Current reading in ticks.
    virtual int ticks() = 0;
};

constexpr int TICKS_PER_SECOND = 91;

// The clock in use; the monotonic clock unless a test installs a double.
extern TickClock *tick_clock;

// The real clock, counted from program start; it never restarts.
TickClock &monotonic_clock();

// Reads the clock in use.
inline int clock_ticks() { return tick_clock->ticks(); }
