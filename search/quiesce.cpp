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

// Polls the front end and counts the next interval.
void poll_capture_search(SearchThread &pos) {
    pos.capture_nodes_until_poll = pos.capture_poll_interval;
    pos.front_end->capture_search_poll();
}

// A capture-search node in two parts: its entry (steps 1 to 8), written out in the caller so
// that the nodes that end on the table or the evaluation cost no call, and its captures (from
// step 9) as a routine of its own, entered with the node's ply, window and material in place.
template <Side S>
int search_captures(SearchThread &pos, int own_bound, int other_bound, int material);

template <Side S>
__attribute__((always_inline)) inline int quiesce(SearchThread &pos, int own_bound, int other_bound,
                                                  int material) {
    // 1. Ply limit: hand back the second argument, count nothing. A stopped search does the
    // same: the move it was searching is discarded, and its capture searches may be huge.
    if (pos.ply > PLY_LIMIT || pos.search_stop != SEARCH_GOES_ON) return other_bound;
    // 2. Enter the node.
    ++pos.ply;
    pos.pv_from[pos.ply][0] = 0;
    int &alpha = S == Side::White ? own_bound : other_bound;
    int &beta = S == Side::White ? other_bound : own_bound;
    auto leave = [&](int v) __attribute__((always_inline)) {
        --pos.ply;
        return v;
    };
    // 3. Illegal parent move: the other side was in check and still is.
    if (pos.in_check[pos.ply - 1] == 1 && attacks_enemy_king<S>(pos))
        return leave(king_capture_score<S>(pos));
    // 4. Deepest capture-search ply of the iteration.
    if (pos.ply > pos.sel_depth) pos.sel_depth = pos.ply;
    // 5. Count the node, and poll after each interval of them; checks are not looked at here.
    ++pos.node_count;
    if (--pos.capture_nodes_until_poll <= 0) poll_capture_search(pos);
    pos.in_check[pos.ply] = 0;
    // 6. Far enough beyond the window on material alone.
    if (at_least<S>(material - sign<S> * EVALUATION_MARGIN, other_bound)) return leave(material);
    // 7. Table probe for a cut-off or a narrower window; its move is not used.
    int score = 0, from = 0, to = 0;
    const Bound bound =
        tt_probe<S>(pos.position_key, pos.DMAX - pos.ply, pos.ply, pos.quiet != 0, score, from, to);
    if (probe_answers(bound, score, alpha, beta)) return leave(score);
    // 8. Stand pat on the evaluation, skipped when material is far short of the window.
    if (better<S>(material + sign<S> * EVALUATION_MARGIN, own_bound)) {
        const int e = material + evaluate(pos, pos.position_key, pos.pawn_key);
        if (at_least<S>(e, other_bound)) return leave(e);
        if (better<S>(e, own_bound)) own_bound = e;
    }
    return search_captures<S>(pos, own_bound, other_bound, material);
}

template <Side S>
[[gnu::noinline]] int search_captures(SearchThread &pos, int own_bound, int other_bound,
                                      int material) {
    constexpr Side O = other<S>;
    auto leave = [&](int v) __attribute__((always_inline)) {
        --pos.ply;
        return v;
    };
    // 9. Captures and promotion pushes.
    generate_captures<S>(pos);
    if (captures_king<S>(pos)) return leave(king_capture_score<S>(pos));
    // 10. Best capture first; stop at the first that cannot reach the window.
    const int first = pos.ply * MOVE_ROW_SIZE;
    const int last = move_end<S>(pos);
    const int count = last - first + 1;
    for (int n = 0; n < count; ++n) {
        const int i = pick_in_row(pos, first, last);
        const int mf = pos.move_from[i], mt = pos.move_to[i];
        // The move's material is read before it is played: a move that cannot reach the
        // window is not played, only its trace in the piece list is left.
        const int m = material_after_move<S>(pos, mf, mt, material);
        if (!better<S>(m + sign<S> * EVALUATION_MARGIN, own_bound)) {
            play_and_take_back_in_list<S>(pos, mf, mt);
            return leave(own_bound);
        }
        MoveUndo undo;
        make_search_move<S>(pos, mf, mt, material, undo);
        const int r = quiesce<O>(pos, other_bound, own_bound, m);
        unmake_search_move<S>(pos, undo);
        if (better<S>(r, own_bound)) {
            own_bound = r;
            if (at_least<S>(own_bound, other_bound)) return leave(own_bound);
            [[unlikely]] update_pv(pos, mf, mt);
        }
    }
    // 11. The best bound reached.
    return leave(own_bound);
}

} // namespace

template <Side S>
int quiesce_node(SearchThread &pos, int own_bound, int other_bound, int material) {
    // A capture search entered from outside counts its own nodes to its polls.
    pos.capture_nodes_until_poll = pos.capture_poll_interval;
    return quiesce<S>(pos, own_bound, other_bound, material);
}

template int quiesce_node<Side::White>(SearchThread &pos, int own_bound, int other_bound,
                                       int material);
template int quiesce_node<Side::Black>(SearchThread &pos, int own_bound, int other_bound,
                                       int material);
