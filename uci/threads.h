// The helper threads of a search: with Threads above 1, each go runs that many - 1 helpers
// beside the main search, each on its own engine, all sharing the transposition table. The
// main search alone chooses the move and reports; the helpers only fill the table.
#pragma once

#include "book/engine.h"

constexpr int DEFAULT_SEARCH_THREADS = 1;
constexpr int MOST_SEARCH_THREADS = 64;

// The root moves of rows ROOT_FIRST..last that are among the named ones, kept in their order
// at the front of the list; returns the index of the last one kept, ROOT_FIRST - 1 for none.
int keep_named_root_moves(SearchThread &pos, int last, const Move *named, int named_count);

// Gives the search helpers for threads threads in all, each a fresh engine; returns the
// number of threads that there is memory for. Outside a search only.
int set_search_threads(int threads);
// The helpers' engines start afresh (a new game): tables, killers and history cleared.
void renew_helpers();
// Clears an engine's history, killers and evaluation caches, which mean nothing on the
// turned board of a new side to move.
void clear_side_tables(Engine &pos);
// The same for every helper.
void clear_helper_tables();

// Starts count helpers (at most those there are; 0 for a search alone) on main's position,
// which the main search is about to search: the board, lists and game of main, the root
// limited to the named moves when named_count > 0. Their nodes count from 0.
void start_helpers(const Engine &main, int count, const Move *named, int named_count);
// Stops the helpers and waits for them; their nodes stay counted until the next start.
void stop_helpers();
// Nodes the helpers searched since they were started (any thread may ask).
long long helper_nodes();
