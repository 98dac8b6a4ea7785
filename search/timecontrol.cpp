// Definitions of the time-management state.
#include "search/timecontrol.h"

int think_seconds;
double max_time;
double time_pot;
double elapsed_time;
int last_clock;

void reset_time_state() {
    think_seconds = 0;
    max_time = 0;
    time_pot = 0;
    elapsed_time = 0;
    last_clock = 0;
}
