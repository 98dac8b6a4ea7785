// Reading the user's lines and keys from the console in use.
#include "ui/input.h"

#include "platform/console.h"
#include "ui/game_end.h"

void read_input_line(Engine &pos, char *buffer, int size) {
    end_game_if_stop_requested(pos);
    console->flush();
    // The end of input at any prompt ends the game as quit does, and so does a stop signal
    // that arrived while the program waited.
    bool read = console->read_line(buffer, size);
    end_game_if_stop_requested(pos);
    if (!read) end_game_and_save(pos);
}

int read_input_key(Engine &pos) {
    end_game_if_stop_requested(pos);
    console->flush();
    int key = console->read_key();
    end_game_if_stop_requested(pos);
    if (key < 0) end_game_and_save(pos);
    return key;
}
