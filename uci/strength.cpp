// Strength levels: the options, the plan of each level, the seeded draw among the root lines
// and the move it replaces.
#include "uci/strength.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

#include "search/root.h"
#include "uci/options.h"
#include "uci/output.h"
#include "uci/report.h"
#include "uci/tokens.h"

namespace {

// The rating of each level, Skill Level 0 to 20, on stockfish's UCI_Elo scale at 2 s + 0.02 s
// per game (the README's table): the measured levels 0, 4, 8, 12, 14, 16, 18, 19 and 20,
// made to rise where two measured levels differ by less than their intervals, and the
// levels between interpolated. Levels 16 to 19 measure alike at that time control.
constexpr int LEVEL_ELO[SKILL_LEVELS] = {
    930,  980,  1030, 1075, 1125, 1185, 1250, 1310, 1375, 1440, 1505, // 0-10
    1565, 1630, 1640, 1650, 1730, 1815, 1820, 1825, 1830, 1900,       // 11-20
};

// The plan of each level below the full strength: depth, lines, spread. The spread falls
// as the level rises, and the depth takes over as the lever at the top. Every spread stays
// below what a queen given for a minor piece loses (950 - 330), so that no level plays a
// queen away that its search sees taken.
constexpr StrengthPlan LEVEL_PLANS[FULL_SKILL] = {
    {2, 8, 540}, {2, 8, 460}, {2, 7, 400}, {2, 6, 350}, {2, 6, 310}, // 0-4
    {2, 6, 270}, {3, 6, 240}, {3, 5, 210}, {3, 5, 185}, {3, 5, 160}, // 5-9
    {4, 5, 140}, {4, 4, 120}, {4, 4, 105}, {4, 4, 100}, {4, 4, 90},  // 10-14
    {5, 4, 85},  {5, 4, 75},  {5, 4, 65},  {6, 4, 60},  {6, 4, 50},  // 15-19
};

int skill_level = FULL_SKILL;
bool limit_strength = false;
int uci_elo = LEVEL_ELO[FULL_SKILL];

// The draw's generator (splitmix64), seeded once unless a test seeds it.
std::uint64_t random_state = 0;
bool seeded = false;

std::uint64_t next_random() {
    if (!seeded) {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        random_state = static_cast<std::uint64_t>(ticks);
        try {
            std::random_device entropy;
            random_state ^= (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
        } catch (...) {
            // No entropy source: the clock alone still differs from game to game.
        }
        seeded = true;
    }
    std::uint64_t z = (random_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The lines of the last complete iteration reported in this search, best first.
RootLine kept_lines[MAX_ROOT_LINES];
int kept_count = 0;
int kept_depth = 0;
bool search_limited = false; // the running or last search plays at a limited level

// Shows the GUI the lines it asked for (MultiPV) of the lines the level searches.
void report_asked_lines(Engine &pos) {
    const int wanted = pos.root_lines_wanted, count = pos.root_line_count;
    pos.root_lines_wanted = multi_pv;
    pos.root_line_count = std::min(count, multi_pv);
    report_iteration(pos);
    pos.root_lines_wanted = wanted;
    pos.root_line_count = count;
}

// Reads a spin option's whole number within low..high; says so when it is none or outside.
bool read_spin(std::string_view name, std::string_view value, int low, int high, int &to) {
    long long asked = 0;
    if (!read_number(value, asked)) {
        send("info string %.*s needs a whole number from %d to %d: it stays %d",
             static_cast<int>(name.size()), name.data(), low, high, to);
        return false;
    }
    to = static_cast<int>(
        std::clamp(asked, static_cast<long long>(low), static_cast<long long>(high)));
    if (to != asked)
        send("info string %.*s is from %d to %d: it is %d", static_cast<int>(name.size()),
             name.data(), low, high, to);
    return true;
}

} // namespace

void keep_and_report_iteration(Engine &pos) {
    kept_count = pos.root_line_count;
    kept_depth = pos.DMAX - 1;
    std::copy(pos.root_lines, pos.root_lines + pos.root_line_count, kept_lines);
    report_asked_lines(pos);
}

StrengthPlan plan_of_level(int level) {
    if (level >= FULL_SKILL) return {0, 1, 0};
    return LEVEL_PLANS[std::max(level, 0)];
}

int elo_of_level(int level) { return LEVEL_ELO[std::clamp(level, 0, FULL_SKILL)]; }

int level_of_elo(int elo) {
    int nearest = 0;
    for (int level = 1; level < SKILL_LEVELS; ++level)
        if (std::abs(LEVEL_ELO[level] - elo) < std::abs(LEVEL_ELO[nearest] - elo)) nearest = level;
    return nearest;
}

int lowest_elo() { return LEVEL_ELO[0]; }
int highest_elo() { return LEVEL_ELO[FULL_SKILL]; }

int strength_level() { return limit_strength ? level_of_elo(uci_elo) : skill_level; }
bool strength_limited() { return strength_level() < FULL_SKILL; }

void send_strength_option_lines() {
    send("option name UCI_LimitStrength type check default false");
    send("option name UCI_Elo type spin default %d min %d max %d", highest_elo(), lowest_elo(),
         highest_elo());
    send("option name Skill Level type spin default %d min 0 max %d", FULL_SKILL, FULL_SKILL);
}

bool set_strength_option(std::string_view option, std::string_view value) {
    if (same_word(option, "UCI_LimitStrength")) {
        if (same_word(value, "true") || same_word(value, "false"))
            limit_strength = same_word(value, "true");
        else
            send("info string UCI_LimitStrength needs the value true or false");
    } else if (same_word(option, "UCI_Elo")) {
        read_spin("UCI_Elo", value, lowest_elo(), highest_elo(), uci_elo);
    } else if (same_word(option, "Skill Level")) {
        read_spin("Skill Level", value, 0, FULL_SKILL, skill_level);
    } else {
        return false;
    }
    return true;
}

void seed_strength(std::uint64_t seed) {
    random_state = seed;
    seeded = true;
}

int draw_line(const int *scores, int count, int spread) {
    int top = scores[0];
    for (int k = 1; k < count; ++k) top = std::max(top, scores[k]);
    int chosen = 0;
    long long chosen_value = 0;
    for (int k = 0; k < count; ++k) {
        const long long bonus =
            spread > 0 ? static_cast<long long>(next_random() % static_cast<unsigned>(spread)) : 0;
        const long long value = static_cast<long long>(scores[k]) - top + bonus;
        if (k == 0 || value > chosen_value) {
            chosen = k;
            chosen_value = value;
        }
    }
    return chosen;
}

bool limit_search_strength(Engine &pos, int go_depth) {
    kept_count = kept_depth = 0;
    search_limited = strength_limited();
    if (!search_limited) return false;
    const StrengthPlan plan = plan_of_level(strength_level());
    pos.root_lines_wanted = std::clamp(std::max(plan.lines, multi_pv), 1, MAX_ROOT_LINES);
    pos.max_search_depth = go_depth > 0 ? std::min(go_depth, plan.depth) : plan.depth;
    return true;
}

void choose_limited_move(Engine &pos, bool book_move) {
    if (!search_limited) return;
    search_limited = false;
    // 1. The lines to draw from: those of the last complete iteration. One that the soft time
    // limit ended was not reported, and its lines are still the search's.
    const bool unreported = pos.completed_depth > kept_depth && pos.root_line_count > 0;
    RootLine *lines = unreported ? pos.root_lines : kept_lines;
    const int count = unreported ? pos.root_line_count : kept_count;
    const int depth = unreported ? pos.completed_depth : kept_depth;
    pos.root_lines_wanted = multi_pv;
    if (book_move || count == 0) return;
    // 2. The draw, among the level's lines (a GUI may have asked for more).
    const StrengthPlan plan = plan_of_level(strength_level());
    int scores[MAX_ROOT_LINES];
    for (int k = 0; k < count; ++k) scores[k] = lines[k].score;
    const int chosen = draw_line(scores, std::min(count, plan.lines), plan.spread);
    // 3. The lines as the GUI sees them, the one played first.
    if (lines != pos.root_lines) std::copy(lines, lines + count, pos.root_lines);
    std::rotate(pos.root_lines, pos.root_lines + chosen, pos.root_lines + chosen + 1);
    pos.root_line_count = std::min(count, multi_pv);
    pos.best_move = pos.root_lines[0].moves[0];
    // 4. A line other than the best one shown is shown again as the iteration's first line
    // (the report takes the iteration's depth from DMAX, which the search no longer needs).
    if (chosen != 0 && !unreported) {
        const int search_dmax = pos.DMAX;
        pos.DMAX = depth + 1;
        report_iteration(pos);
        pos.DMAX = search_dmax;
    }
}

void reset_strength_state() {
    skill_level = FULL_SKILL;
    limit_strength = false;
    uci_elo = LEVEL_ELO[FULL_SKILL];
    kept_count = kept_depth = 0;
    search_limited = false;
}
