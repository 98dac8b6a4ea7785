// The console's take-back: the undo and remove commands.
#include "ui/take_back.h"

#include "core/board.h"
#include "core/history.h"
#include "core/print.h"
#include "search/timecontrol.h"
#include "ui/display.h"
#include "ui/move_entry.h"
#include "ui/record.h"
#include "ui/referee.h"

namespace {

constexpr const char *AT_START_MESSAGE = "couldn't undo a move - at start of game\n";

// The board is shown even while the program thinks on the human's time.
void show_board_anyway(Engine &pos) {
    int was_quiet = pos.quiet;
    pos.quiet = 0;
    print_board(pos);
    pos.quiet = was_quiet;
}

} // namespace

bool take_back_moves(Engine &pos) {
    // 1. The snapshot before the newest one goes back on the board, if there is one.
    if (!restore_previous_position(pos)) {
        print_always("%s", AT_START_MESSAGE);
        return false;
    }
    referee_rewind_to_snapshot(pos);
    // 2. The spare time is forfeited.
    pos.time_pot = 0;
    // 3. The board is shown.
    show_board_anyway(pos);
    // 4. One program move fewer, and the human moves next.
    --pos.move_number;
    build_human_legal_moves(pos);
    return true;
}

bool take_back_human_move(Engine &pos) {
    if (!restore_newest_position(pos)) {
        print_always("%s", AT_START_MESSAGE);
        return false;
    }
    referee_rewind_to_snapshot(pos);
    show_board_anyway(pos);
    // The program's move that was to follow is counted no longer, and the human's entry of
    // the record is empty again.
    --pos.move_number;
    store_human_move_text(pos.computer_colour == 1 ? pos.move_number : pos.move_number + 1, "");
    build_human_legal_moves(pos);
    return true;
}
