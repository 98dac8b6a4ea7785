// Calendar seconds and the program's own pseudo-random generator (xorshift, 31 bits out).
#include "platform/calendar.h"

#include <cstdint>
#include <ctime>

namespace {

long fixed_calendar = -1;  // fixed calendar seconds for tests; negative: the real time
uint32_t random_state = 1; // xorshift state, never 0 (seed_random, next_random)

} // namespace

long calendar_seconds() {
    if (fixed_calendar >= 0) return fixed_calendar;
    return static_cast<long>(std::time(nullptr));
}

void set_fixed_calendar(long seconds) { fixed_calendar = seconds < 0 ? -1 : seconds; }

void seed_random(unsigned seed) {
    // xorshift has the fixed point 0; any seed maps to a nonzero state.
    random_state = static_cast<uint32_t>(seed) ^ 0x9E3779B9u;
    if (random_state == 0) random_state = 0x9E3779B9u;
}

int next_random() {
    uint32_t x = random_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random_state = x;
    return static_cast<int>(x >> 1);
}
