// The console program as a whole: the hooks it installs in the engine.
#pragma once

// Installs the console's hooks: its command words in the move reader.
void install_console_hooks();
