// The helper threads of a search: their engines, their front end and their stop.
#include "uci/threads.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "core/rules.h"
#include "eval/evaluate.h"
#include "movegen/history_table.h"
#include "search/root.h"
#include "search/search_state.h"

namespace {

// A helper's node counter is moved into its 64-bit total before it can overflow.
constexpr int NODE_COUNT_DRAINED_FROM = 1 << 30;

// Raised by the main thread when its search ends; every helper's poll sees it.
std::atomic<bool> helpers_stop{false};

// The front end of one helper: its polls publish its nodes and see the shared stop, and
// the root keeps the moves that searchmoves named. It writes only its own engine.
struct HelperFrontEnd final : FrontEnd {
    SearchThread *engine = nullptr;
    std::atomic<long long> nodes{0}; // nodes so far, for the main thread's reports
    long long drained = 0;           // nodes moved out of the engine's node_count
    Move named[MAX_LEGAL_MOVES] = {};
    int named_count = 0;

    void poll() {
        SearchThread &pos = *engine;
        if (pos.node_count >= NODE_COUNT_DRAINED_FROM) {
            drained += pos.node_count;
            pos.node_count = 0;
        }
        nodes.store(drained + pos.node_count, std::memory_order_relaxed);
        if (helpers_stop.load(std::memory_order_relaxed)) cut_search_short(pos);
    }
    void search_poll() override { poll(); }
    void capture_search_poll() override { poll(); }
    int root_moves_filter(int last) override {
        if (named_count == 0) return last;
        const int kept = keep_named_root_moves(*engine, last, named, named_count);
        return kept < ROOT_FIRST ? last : kept;
    }
};

struct Helper {
    std::unique_ptr<Engine> engine;
    HelperFrontEnd front_end;
    std::thread thread;
};

std::vector<std::unique_ptr<Helper>> helpers;
std::size_t helpers_started = 0; // helpers of the running or last search

// A helper's search: the main search alone decides when it ends.
void run_helper(Helper &helper) {
    Engine &pos = *helper.engine;
    compute_move(pos);
    helper.front_end.nodes.store(helper.front_end.drained + pos.node_count,
                                 std::memory_order_relaxed);
}

} // namespace

int keep_named_root_moves(SearchThread &pos, int last, const Move *named, int named_count) {
    int kept = ROOT_FIRST - 1;
    for (int i = ROOT_FIRST; i <= last; ++i) {
        for (int k = 0; k < named_count; ++k) {
            if (pos.move_from[i] == named[k].from && pos.move_to[i] == named[k].to) {
                ++kept;
                pos.move_from[kept] = pos.move_from[i];
                pos.move_to[kept] = pos.move_to[i];
                pos.move_score[kept] = pos.move_score[i];
                break;
            }
        }
    }
    return kept;
}

int set_search_threads(int threads) {
    helpers_started = 0;
    const std::size_t wanted = static_cast<std::size_t>(threads > 1 ? threads - 1 : 0);
    helpers.clear();
    helpers.reserve(wanted);
    while (helpers.size() < wanted) {
        std::unique_ptr<Helper> helper(new (std::nothrow) Helper);
        if (helper) helper->engine.reset(new (std::nothrow) Engine);
        if (!helper || !helper->engine) break;
        helpers.push_back(std::move(helper));
    }
    return static_cast<int>(helpers.size()) + 1;
}

void renew_helpers() {
    for (const std::unique_ptr<Helper> &helper : helpers) renew_engine(*helper->engine);
}

void clear_side_tables(Engine &pos) {
    clear_history_table(pos);
    std::memset(pos.killer_from, 0, sizeof pos.killer_from);
    std::memset(pos.killer_to, 0, sizeof pos.killer_to);
    clear_eval_caches(pos);
}

void clear_helper_tables() {
    for (const std::unique_ptr<Helper> &helper : helpers) clear_side_tables(*helper->engine);
}

void start_helpers(const Engine &main, int count, const Move *named, int named_count) {
    helpers_stop.store(false, std::memory_order_relaxed);
    helpers_started = std::min(helpers.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < helpers_started; ++i) {
        Helper &helper = *helpers[i];
        Engine &pos = *helper.engine;
        // The position part of the main engine; then the helper's own settings.
        static_cast<BoardState &>(pos) = main;
        pos.quiet = 1; // no output, no book, no soft time limit, no forced move
        pos.front_end = &helper.front_end;
        pos.root_lines_wanted = 1;
        pos.max_search_depth = 0;
        pos.deepen_until_mate_proven = main.deepen_until_mate_proven;
        pos.node_limit = NO_NODE_LIMIT;
        // Every other helper starts one iteration deeper, so that the threads' iterations
        // differ.
        pos.first_depth = FIRST_SEARCH_DEPTH + static_cast<int>(i % 2 == 0);
        helper.front_end.engine = &pos;
        helper.front_end.drained = 0;
        helper.front_end.nodes.store(0, std::memory_order_relaxed);
        helper.front_end.named_count = 0;
        for (int k = 0; k < named_count && k < MAX_LEGAL_MOVES; ++k)
            helper.front_end.named[helper.front_end.named_count++] = named[k];
        // A thread the system refuses ends the start: the search goes on with those started.
        try {
            helper.thread = std::thread(run_helper, std::ref(helper));
        } catch (const std::system_error &) {
            helpers_started = i;
            return;
        }
    }
}

void stop_helpers() {
    helpers_stop.store(true, std::memory_order_relaxed);
    for (std::size_t i = 0; i < helpers_started; ++i)
        if (helpers[i]->thread.joinable()) helpers[i]->thread.join();
}

long long helper_nodes() {
    long long total = 0;
    for (std::size_t i = 0; i < helpers_started; ++i)
        total += helpers[i]->front_end.nodes.load(std::memory_order_relaxed);
    return total;
}
