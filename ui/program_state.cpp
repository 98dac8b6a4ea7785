// The console program as a whole: its reset and the hooks it installs in the engine.
#include "ui/program_state.h"

#include "book/engine.h"
#include "core/move_text.h"
#include "movegen/movegen.h"
#include "platform/signals.h"
#include "search/root.h"
#include "search/search.h"
#include "ui/console_book.h"
#include "ui/display.h"
#include "ui/game.h"
#include "ui/move_entry.h"
#include "ui/poll.h"
#include "ui/record.h"
#include "ui/referee.h"

void reset_program_state() {
    reset_engine_state();
    reset_record_state();
    reset_move_entry_state();
    reset_poll_state();
    reset_game_state();
    reset_console_book_state();
    reset_signal_state();
    reset_referee_state();
    install_console_hooks();
}

void install_console_hooks() {
    move_text_command = handle_command;
    book_probe = probe_book;
    search_poll_hook = search_poll;
    capture_search_poll_hook = capture_search_poll;
    show_root_position = print_board;
    quiet_depth_limit_reached = end_quiet_search_at_depth_limit;
}
