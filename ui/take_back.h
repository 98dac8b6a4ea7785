// The console's take-back: the undo and remove commands.
#pragma once

// Takes the position back to the previous snapshot: the human's last move and the program's
// reply to it. Forfeits the spare time, shows the board even while quiet and rebuilds the
// human's moves; at the start of the game it says so and changes nothing.
void take_back_moves();
