// The console program as a whole: the hooks it installs in the engine.
#include "ui/program_state.h"

#include "core/move_text.h"
#include "movegen/movegen.h"
#include "search/search.h"
#include "ui/move_entry.h"
#include "ui/poll.h"

void install_console_hooks() {
    move_text_command = handle_command;
    search_poll_hook = search_poll;
    capture_search_overran_hook = capture_search_overran;
}
