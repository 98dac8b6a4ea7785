// The search's current ply and its full-width limit.
#include "movegen/ply_state.h"

int ply;
int DMAX;

void reset_ply_state() {
    ply = 0;
    DMAX = 0;
}
