// corvuci: the engine for chess GUIs and match runners, speaking the Universal Chess
// Interface on standard input and output. Standard input is read on a thread of its own, so
// that stop, ponderhit and isready reach a running search. "corvuci bench [depth]" runs the
// benchmark of the bench command and ends, for engine-testing frameworks.
#include <memory>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "book/engine.h"
#include "uci/input.h"
#include "uci/protocol.h"

int main(int argc, char **argv) {
    // The program's one engine, on the heap: its caches are megabytes.
    const auto engine = std::make_unique_for_overwrite<Engine>();
    Engine &pos = *engine;
    // A GUI that goes away ends the program through its failed writes, not a signal.
    signal(SIGPIPE, SIG_IGN);
    start_front_end(pos);
    if (argc > 1 && std::strcmp(argv[1], "bench") == 0) {
        char line[64];
        std::snprintf(line, sizeof line, "bench %.32s", argc > 2 ? argv[2] : "");
        deliver_line(line);
        serve_next_line(pos);
        return 0;
    }
    std::thread reader(read_input_lines, STDIN_FILENO);
    reader.detach();
    run_protocol(pos);
    // The reader may still wait in a read of standard input: end without unwinding it.
    std::_Exit(0);
}
