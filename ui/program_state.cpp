// The console program as a whole: the hooks it installs in the engine.
#include "ui/program_state.h"

#include "core/move_text.h"
#include "ui/move_entry.h"

void install_console_hooks() { move_text_command = handle_command; }
