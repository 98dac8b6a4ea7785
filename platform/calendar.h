// Calendar time and a seedable pseudo-random generator of non-negative numbers.
#pragma once

// Seconds since the epoch; tests may fix it.
long calendar_seconds();
// Fixes the calendar for tests (negative restores the real one).
void set_fixed_calendar(long seconds);

// Seeds the generator.
void seed_random(unsigned seed);
// Next number of the generator, 0 to 2^31 - 1.
int next_random();
