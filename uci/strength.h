// Playing strength for people who want an even game: Skill Level (0 to 20, 20 the full
// strength) and UCI_LimitStrength with UCI_Elo, which chooses the level of that rating.
// A level below 20 searches to a depth of its own and several root lines with exact
// scores, then draws the move among them: each line scores its loss against the best line
// less a uniform random bonus below the level's spread, and the line that loses least after
// its bonus is played. A line that loses the spread or more is never played, so the lower
// a level, the more it gives away, but no level drops a queen that its search sees taken.
#pragma once

#include "book/engine.h"

#include <cstdint>
#include <string_view>

constexpr int FULL_SKILL = 20; // the Skill Level of the full strength
constexpr int SKILL_LEVELS = FULL_SKILL + 1;

// What a level searches and how far its draw may stray from the best line.
struct StrengthPlan {
    int depth;  // deepest iteration; 0 none (the full strength)
    int lines;  // root lines searched with exact scores
    int spread; // centipawns: a line that loses this much or more is never played
};
StrengthPlan plan_of_level(int level);

// The rating of each level on the scale of the calibration (the README's table), rising
// with the level; UCI_Elo takes the level whose rating is nearest.
int elo_of_level(int level);
int level_of_elo(int elo);
int lowest_elo();
int highest_elo();

// The level the next search plays at: UCI_Elo's when UCI_LimitStrength is on, else the
// Skill Level.
int strength_level();
bool strength_limited();

// The option lines of the answer to uci.
void send_strength_option_lines();
// A setoption of one of the strength options: false when the name is none of them (the
// caller goes on looking); a value that does not fit is reported in an info string.
bool set_strength_option(std::string_view option, std::string_view value);

// The draw's generator from this seed on. Without a call, the first limited search seeds it
// from the system's entropy, so that games differ; tests seed it to repeat a run.
void seed_strength(std::uint64_t seed);
// The index of the line drawn among count lines, best first by score (White-positive, as
// the search's root scores), for the spread: a line less than the spread below the best can
// be drawn, one the spread or more below never is; with a spread of 0, the best.
int draw_line(const int *scores, int count, int spread);

// Called as a search is prepared, after the front end's own settings: a limited level asks
// for its lines and depth (never deeper than the go's own depth, 0 for none); true when it is
// limited, and keep_and_report_iteration then reports each iteration.
bool limit_search_strength(Engine &pos, int go_depth);
// The iteration report of a limited search: keeps the iteration's lines, then shows the GUI
// only the lines it asked for.
void keep_and_report_iteration(Engine &pos);
// Called after compute_move: a limited level replaces the search's move by the one drawn
// among the lines of the last complete iteration, and shows that line last. Nothing for a
// book move or at the full strength.
void choose_limited_move(Engine &pos, bool book_move);

void reset_strength_state();
