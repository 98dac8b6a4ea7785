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

// Capture nodes one capture search may visit, counted from its entry from outside. Ordinary
// positions need at most a few thousand; set-up positions with many pieces facing each other
// would run for hours, since every order of their exchanges is a line of its own (nothing is
// stored here). Past the budget a node keeps its stand-pat bound, and the clock is read so
// that a search made of such capture searches still keeps its time.
constexpr int CAPTURE_SEARCH_BUDGET = 5000;
int capture_nodes_left = 0;  // budget left to the running capture search; -1 once reported
bool budget_overran = false; // a capture search of the running search used up its budget

template <Side S> int quiesce(int own_bound, int other_bound, int material) {
    constexpr Side O = other<S>;
    // 1. Ply limit: hand back the second argument, count nothing. A stopped search does the
    // same: the move it was searching is discarded, and its capture searches may be huge.
    if (ply > PLY_LIMIT || (search_stop != 0 && budget_overran)) return other_bound;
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
    // 5. Count the node; checks are not looked at here.
    ++node_count;
    if (capture_nodes_left > 0) --capture_nodes_left;
    in_check[ply] = 0;
    // 6. Far enough beyond the window on material alone.
    if (at_least<S>(material - sign<S> * EVALUATION_MARGIN, other_bound)) return leave(material);
    // 7. Table probe for a cut-off or a narrower window; its move is not used.
    int score = 0, from = 0, to = 0;
    const Bound bound = tt_probe<S>(position_key, score, from, to);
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
        if (capture_nodes_left <= 0) {
            if (capture_nodes_left == 0) {
                capture_nodes_left = -1; // once per capture search
                budget_overran = true;
                if (capture_search_overran_hook != nullptr) capture_search_overran_hook();
            }
            return leave(own_bound);
        }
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

// A fresh budget for a capture search entered from outside; a new search starts unmarked.
void start_budget() {
    capture_nodes_left = CAPTURE_SEARCH_BUDGET;
    if (search_stop == 0) budget_overran = false;
}

} // namespace

void (*capture_search_overran_hook)() = nullptr;

void reset_capture_search_state() {
    capture_nodes_left = 0;
    budget_overran = false;
    capture_search_overran_hook = nullptr;
}

template <Side S> int quiesce_node(int own_bound, int other_bound, int material) {
    start_budget();
    return quiesce<S>(own_bound, other_bound, material);
}

template int quiesce_node<Side::White>(int own_bound, int other_bound, int material);
template int quiesce_node<Side::Black>(int own_bound, int other_bound, int material);
