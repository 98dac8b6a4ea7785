// The tick clock: 91 ticks per second from a monotonic clock counted from program start.
#include "platform/clock.h"

#include <chrono>

namespace {

class MonotonicClock : public TickClock {
  public:
    int ticks() override {
        auto since = std::chrono::steady_clock::now() - start;
        auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
        return static_cast<int>(nanoseconds / 1000 * TICKS_PER_SECOND / 1000000);
    }
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

} // namespace

TickClock &monotonic_clock() {
    static MonotonicClock clock;
    return clock;
}

TickClock *tick_clock = &monotonic_clock();
