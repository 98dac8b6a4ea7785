// The search's current ply and its full-width limit, read by the generators, the move tests
// and the evaluation as well as the search.
#pragma once

extern int ply;  // ply of the current node; the root is ply 1 (search routines)
extern int DMAX; // ply where full-width search ends (root, extensions, null move)

// Puts ply and DMAX back to 0.
void reset_ply_state();
