// What the engine asks of the front end that runs it: text commands, polls during a search,
// the book and the root's reports. A front end derives from FrontEnd, overrides what it
// answers and installs itself once in the engine's state (front_end); each default is what an
// engine without that answer does. None is called on the search's hot path.
#pragma once

#include "core/board.h"

struct FrontEnd {
    virtual ~FrontEnd() = default;

    // The front end's command words in a typed or book line (the console's exit, quit and
    // help): called with the text after its leading spaces, true when the text was a command,
    // which then reads as no move (0/0); a command may end the program.
    virtual bool move_text_command(const char *) { return false; }
    // The search poll, called at the end of every White quiet generation: the console reads
    // the clock and the keyboard there and may set search_stop.
    virtual void search_poll() {}
    // The poll inside a long capture search (set-up positions with many pieces facing each
    // other take millions of capture nodes): called after every capture_poll_interval nodes
    // of one capture search, so that time is kept and a stop is seen there too.
    virtual void capture_search_poll() {}
    // After every completed iteration, before the next window is set.
    virtual void iteration_done() {}
    // Asks the opening book: 1 with its move in chosen, 0 when the search must find the move
    // (the console answers with the book's lookup, probe_book of book/engine.h).
    virtual int book_probe(Move &) { return 0; }
    // Once the legal root moves are listed and sorted (entries ROOT_FIRST..last): may keep only
    // some of them, in their order, and returns the new last index (a GUI's searchmoves).
    virtual int root_moves_filter(int last) { return last; }
    // Once the root moves are known and no forced move was played: the console shows the board.
    virtual void show_root_position() {}
    // A search on the human's time reached its deepest iteration and ends: the console says so
    // and forgets the move read so far.
    virtual void quiet_depth_limit_reached() {}
    // A search on the human's time ended in the iteration of DMAX 25: the console asks for the
    // human's move.
    virtual void quiet_search_prompt() {}
    // Before each root move of an iteration from depth 2 on is searched (also again for a
    // re-search): the move and its place in the root list, from 1.
    virtual void root_move_started(int /*from*/, int /*to*/, int /*number*/) {}
};

// The front end of an engine that none runs: every answer the default.
inline FrontEnd no_front_end;
