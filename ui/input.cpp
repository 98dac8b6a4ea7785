// Reading the user's lines and keys from the console in use.
#include "ui/input.h"

#include "platform/console.h"
#include "ui/record.h"

void read_input_line(char *buffer, int size) {
    console->flush();
    // The end of input at any prompt ends the game as quit does.
    if (!console->read_line(buffer, size)) write_game_record();
}

int read_input_key() {
    console->flush();
    int key = console->read_key();
    if (key < 0) write_game_record();
    return key;
}
