// The capture search at and beyond the horizon: stand pat, table cut-offs, and captures and
// promotion pushes only; it never stores, tests repetitions or extends.
#include "eval/evaluate.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/search_side.h"
#include "search/search_state.h"

namespace {

// The poll inside a capture search. Ordinary capture searches take at most a few thousand
// nodes; set-up positions with many pieces facing each other would run for hours, since every
// order of their exchanges is a line of its own (nothing is stored here). Counting the nodes
// changes nothing in the search: every capture_poll_interval nodes the front end's poll reads
// the clock and the keyboard, which may set search_stop. Only a stopped search is cut short
// (step 1), as the root discards the move it was searching.
constexpr int CAPTURE_POLL_INTERVAL = 5000;
int capture_nodes_until_poll = 0; // nodes of the running capture search before its next poll

// Polls the front end and counts the next interval.
void poll_capture_search() {
    capture_nodes_until_poll = capture_poll_interval;
    if (capture_search_poll_hook != nullptr) capture_search_poll_hook();
}

template <Side S> int quiesce(int own_bound, int other_bound, int material) {
    constexpr Side O = other<S>;
    // 1. Ply limit: hand back the second argument, count nothing. A stopped search does the
    // same: the move it was searching is discarded, and its capture searches may be huge.
    if (ply > PLY_LIMIT || search_stop != SEARCH_GOES_ON) return other_bound;
    // 2. Enter the node.
    ++ply;
    pv_from[ply][0] = 0;
    int &alpha = S == Side::White ? own_bound : other_bound;
    int &beta = S == Side::White ? other_bound : own_bound;
    auto leave = [](int v) {
        --ply;
        return v;
    };
    // 3. Illegal parent move: the other side was in check and still is.
    if (in_check[ply - 1] == 1 && attacks_enemy_king<S>()) return leave(king_capture_score<S>());
    // 4. Deepest capture-search ply of the iteration.
    if (ply > sel_depth) sel_depth = ply;
    // 5. Count the node, and poll after each interval of them; checks are not looked at here.
    ++node_count;
    if (--capture_nodes_until_poll <= 0) poll_capture_search();
    in_check[ply] = 0;
    // 6. Far enough beyond the window on material alone.
    if (at_least<S>(material - sign<S> * EVALUATION_MARGIN, other_bound)) return leave(material);
    // 7. Table probe for a cut-off or a narrower window; its move is not used.
    int score = 0, from = 0, to = 0;
    const Bound bound = tt_probe<S>(position_key, DMAX - ply, ply, score, from, to);
    if (probe_answers(bound, score, alpha, beta)) return leave(score);
    // 8. Stand pat on the evaluation, skipped when material is far short of the window.
    if (better<S>(material + sign<S> * EVALUATION_MARGIN, own_bound)) {
        const int e = material + evaluate(position_key, pawn_key);
        if (at_least<S>(e, other_bound)) return leave(e);
        if (better<S>(e, own_bound)) own_bound = e;
    }
    // 9. Captures and promotion pushes.
    generate_captures<S>();
    if (captures_king<S>()) return leave(king_capture_score<S>());
    // 10. Best capture first; stop at the first that cannot reach the window.
    const int last = move_end<S>();
    const int count = last - ply * MOVE_ROW_SIZE + 1;
    for (int n = 0; n < count; ++n) {
        const int i = pick_next_move(last);
        const int mf = move_from[i], mt = move_to[i];
        MoveUndo undo;
        const int m = make_search_move<S>(mf, mt, material, undo);
        if (!better<S>(m + sign<S> * EVALUATION_MARGIN, own_bound)) {
            unmake_search_move<S>(undo);
            return leave(own_bound);
        }
        const int r = quiesce<O>(other_bound, own_bound, m);
        unmake_search_move<S>(undo);
        if (better<S>(r, own_bound)) {
            own_bound = r;
            if (at_least<S>(own_bound, other_bound)) return leave(own_bound);
            update_pv(mf, mt);
        }
    }
    // 11. The best bound reached.
    return leave(own_bound);
}

} // namespace

void (*capture_search_poll_hook)() = nullptr;
int capture_poll_interval = CAPTURE_POLL_INTERVAL;

void reset_capture_search_state() {
    capture_nodes_until_poll = 0;
    capture_poll_interval = CAPTURE_POLL_INTERVAL;
    capture_search_poll_hook = nullptr;
}

template <Side S> int quiesce_node(int own_bound, int other_bound, int material) {
    // A capture search entered from outside counts its own nodes to its polls.
    capture_nodes_until_poll = capture_poll_interval;
    return quiesce<S>(own_bound, other_bound, material);
}

template int quiesce_node<Side::White>(int own_bound, int other_bound, int material);
template int quiesce_node<Side::Black>(int own_bound, int other_bound, int material);
