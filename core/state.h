// One routine that puts the whole program back to its start-of-program state.
#pragma once

void reset_program_state();
