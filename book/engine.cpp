// The engine as a whole: the reset of every engine subsystem, the start-up tables and the
// book as the root search asks it.
#include "book/engine.h"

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
#include "movegen/ply_state.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/timecontrol.h"
#include "search/tt.h"

void reset_engine_state() {
    reset_board_state();
    reset_material_state();
    reset_history_state();
    reset_move_text_state();
    reset_print_state();
    reset_ply_state();
    reset_history_table_state();
    reset_movestack_state();
    reset_generator_state();
    reset_attack_state();
    reset_table_state();
    reset_eval_state();
    reset_endgame_state();
    reset_key_state();
    reset_tt_state();
    reset_ordering_state();
    reset_search_state();
    reset_capture_search_state();
    reset_time_state();
    reset_root_state();
    reset_book_state();
}

void build_start_up_tables() {
    build_distance_tables();
    fill_capture_scores();
    fill_history_increments();
    set_up_initial_position();
    build_attack_tables(); // needs the board's frame
    fill_key_table();
}

int probe_book(Move &chosen) { return book_misses_left != 0 && book_lookup(chosen); }
