// The console program as a whole: the hooks it installs in the engine.
#pragma once

// Installs the console's hooks in the engine: its command words in the move reader, its
// keyboard and clock poll in the search.
void install_console_hooks();
