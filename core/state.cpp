// Resets every subsystem's globals, for the tests, the fuzzers and the benchmark.
#include "core/state.h"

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
#include "ui/game.h"
#include "ui/move_entry.h"
#include "ui/poll.h"
#include "ui/program_state.h"
#include "ui/record.h"

// Delegates to one reset routine per subsystem, in sequence from the board through move
// generation, evaluation and search to the book and the user interface. It takes no argument and
// returns nothing, so a caller learns nothing here about a step that failed. A subsystem that
// gains global state needs its reset called here too, or values from one run carry over into the
// next.
void reset_program_state() {
    reset_board_state();
    reset_material_state();
    reset_history_state();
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
    reset_move_text_state();
    reset_record_state();
    reset_move_entry_state();
    reset_poll_state();
    reset_game_state();
    reset_print_state();
    // Installs instead of resetting; as the last step, no reset in this sequence can undo it.
    install_console_hooks();
}
