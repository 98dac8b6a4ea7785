// The console's take-back: the undo and remove commands.
#include "ui/take_back.h"

#include "core/board.h"
#include "core/history.h"
#include "core/print.h"
#include "search/timecontrol.h"
#include "ui/display.h"
#include "ui/move_entry.h"

void take_back_moves() {
    // 1. The snapshot before the newest one goes back on the board, if there is one.
    if (!restore_previous_position()) {
        print_always("couldn't undo a move - at start of game\n");
        return;
    }
    // 2. The spare time is forfeited.
    time_pot = 0;
    // 3. The board is shown even while the program thinks on the human's time.
    int was_quiet = quiet;
    quiet = 0;
    print_board();
    quiet = was_quiet;
    // 4. One program move fewer, and the human moves next.
    --move_number;
    build_human_legal_moves();
}
