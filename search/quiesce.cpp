// The capture search at and beyond the horizon: stand pat, table cut-offs, and captures and
// promotion pushes only; it never stores, tests repetitions or extends.
#include "eval/evaluate.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "search/search_side.h"

namespace {

template <Side S> int quiesce(int own_bound, int other_bound, int material) {
    constexpr Side O = other<S>;
    // 1. Ply limit: hand back the second argument, count nothing.
    if (ply > 60) return other_bound;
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
    in_check[ply] = 0;
    // 6. Far enough beyond the window on material alone.
    if (at_least<S>(material - sign<S> * 150, other_bound)) return leave(material);
    // 7. Table probe for a cut-off or a narrower window; its move is not used.
    int score = 0, from = 0, to = 0;
    const int bound = tt_probe<S>(position_key, score, from, to);
    if (bound == 3) {
        if (score >= beta) return leave(score);
        if (score > alpha) alpha = score;
    } else if (bound == 2) {
        if (score <= alpha) return leave(score);
        if (score < beta) beta = score;
    } else if (bound == 1) {
        return leave(score);
    }
    // 8. Stand pat on the evaluation, skipped when material is far short of the window.
    if (better<S>(material + sign<S> * 150, own_bound)) {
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
        if (!better<S>(m + sign<S> * 150, own_bound)) {
            unmake_search_move<S>(undo);
            return leave(own_bound);
        }
        const int r = quiesce_node<O>(other_bound, own_bound, m);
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

int quiesce_white(int alpha, int beta, int material) {
    return quiesce<Side::White>(alpha, beta, material);
}
int quiesce_black(int beta, int alpha, int material) {
    return quiesce<Side::Black>(beta, alpha, material);
}
