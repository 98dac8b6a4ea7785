// The engine as a whole: its fresh state, the start-up tables and the book as the root search
// asks it.
#include "book/engine.h"

#include <memory>
#include <new>

#include "book/book.h"
#include "core/board.h"
#include "core/history.h"
#include "core/material.h"
#include "core/move_text.h"
#include "core/print.h"
#include "eval/endgame.h"
#include "eval/evaluate.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "movegen/history_table.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/timecontrol.h"
#include "search/tt.h"

void renew_engine(Engine &pos) {
    // Default-initialised, so that the object is not zeroed as a whole first: every member
    // has its initial value, and the evaluation caches are cleared by their constructor.
    std::destroy_at(&pos);
    ::new (static_cast<void *>(&pos)) Engine;
}

void reset_engine_state(Engine &pos) {
    renew_engine(pos);
    reset_tt_state();
}

void build_start_up_tables(Engine &pos) {
    build_distance_tables();
    fill_capture_scores();
    fill_history_increments();
    set_up_initial_position(pos);
    build_attack_tables(pos); // needs the board's frame
    fill_key_table();
}

int probe_book(Engine &pos, Move &chosen) {
    return pos.book_misses_left != 0 && book_lookup(pos, chosen);
}
