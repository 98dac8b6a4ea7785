// Stopping a search from inside it or from its front end.
#include "search/search_state.h"

#include "search/search_thread.h"

void cut_search_short(SearchThread &pos) {
    pos.search_stop = STOP_AND_PLAY;
    pos.ply_limit = PLY_LIMIT_STOPPED;
}
