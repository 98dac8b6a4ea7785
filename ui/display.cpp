// The board picture.
#include "ui/display.h"

#include "core/board.h"
#include "core/print.h"

namespace {

// Two characters per board entry, indexed by the entry's value 0..22; "" shows nothing.
constexpr const char *entry_picture[23] = {". ", "",   "",   "",   "",   "",   "",   "",
                                           "",   "R ", "N ", "B ", "Q ", "K ", "P ", "",
                                           "",   "p ", "r ", "n ", "b ", "q ", "k "};

// The picture of one board entry: two spaces off the board, nothing for a non-piece value.
const char *picture_of(int entry) {
    if (entry == OFF_BOARD) return "  ";
    if (entry < 0 || entry > 22) return "";
    return entry_picture[entry];
}

} // namespace

void print_board(Engine &pos) {
    // Rows 10 (squares 100..109) down to 1 (10..19), columns 0..9: at most 200 characters.
    char picture[256];
    int n = 0;
    for (int row = 10; row >= 1; --row) {
        for (int column = 0; column <= 9; ++column) {
            for (const char *p = picture_of(pos.board[row * 10 + column]); *p; ++p)
                picture[n++] = *p;
        }
        picture[n++] = '\n';
    }
    picture[n] = '\0';
    print(pos, "%s", picture);
}
