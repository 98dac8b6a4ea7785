// The console program as a whole: its reset and the front end it installs in the engine.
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

void reset_program_state(Engine &pos) {
    reset_engine_state(pos);
    reset_record_state();
    reset_move_entry_state();
    reset_poll_state();
    reset_game_state();
    reset_console_book_state();
    reset_signal_state();
    reset_referee_state();
    install_console_hooks(pos);
}

bool ConsoleFrontEnd::move_text_command(const char *text) { return handle_command(*engine, text); }
void ConsoleFrontEnd::search_poll() { ::search_poll(*engine); }
void ConsoleFrontEnd::capture_search_poll() { ::capture_search_poll(*engine); }
int ConsoleFrontEnd::book_probe(Move &chosen) { return probe_book(*engine, chosen); }
void ConsoleFrontEnd::show_root_position() { print_board(*engine); }
void ConsoleFrontEnd::quiet_depth_limit_reached() { end_quiet_search_at_depth_limit(); }

namespace {

ConsoleFrontEnd console_front_end; // the front end of the program's one engine

} // namespace

void install_console_hooks(Engine &pos) {
    if (pos.front_end != &no_front_end) return; // installed already, or a test's in place
    console_front_end.engine = &pos;
    pos.front_end = &console_front_end;
}
