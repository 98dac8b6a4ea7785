// Time management: the time per move, the spare-time pot and the measured time.
#pragma once

extern int think_seconds;   // seconds for this move (time-control dialogue, game loop)
extern double max_time;     // seconds per move as first set at start-up
extern double time_pot;     // spare-time reserve in seconds (credits, settlement, take-back)
extern double elapsed_time; // seconds used by the current search (poll)
extern int last_clock;      // clock reading in ticks at the poll's last time step

void reset_time_state();
