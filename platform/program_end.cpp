// Ending the program: restore the terminal, flush, exit; or throw for tests and fuzzers.
#include "platform/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"

bool catch_program_end = false;

void end_program(int status) {
    console->flush();
    if (catch_program_end) throw ProgramEnded{status};
    restore_terminal();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}
