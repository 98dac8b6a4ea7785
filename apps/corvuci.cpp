// corvuci: the engine for chess GUIs and match runners, speaking the Universal Chess
// Interface on standard input and output. Standard input is read on a thread of its own, so
// that stop, ponderhit and isready reach a running search.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "uci/input.h"
#include "uci/protocol.h"

int main() {
    // A GUI that goes away ends the program through its failed writes, not a signal.
    signal(SIGPIPE, SIG_IGN);
    start_front_end();
    std::thread reader(read_input_lines, STDIN_FILENO);
    reader.detach();
    run_protocol();
    // The reader may still wait in a read of standard input: end without unwinding it.
    std::_Exit(0);
}
