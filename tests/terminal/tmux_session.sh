#!/usr/bin/env bash
# Plays a short game of corvsec in a tmux pane as a person would: the set-up answer, the
# time per move, a move typed while the program thinks on the human's time, and exit. Then
# checks the screen and that the terminal is back in its normal mode, also after Ctrl-C,
# SIGTERM and SIGHUP, and that the game record is written on every way out: Ctrl-C during
# the program's search, a pane closed while it searches, and its output piped into
# "head -3". Usage: tmux_session.sh PATH/TO/corvsec [book.txt]
# Exits 77 (skipped) when tmux cannot run here.
set -u

program=${1:?usage: tmux_session.sh PATH/TO/corvsec [book.txt]}
book=${2:-}
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
[ -x "$program" ] || { echo "no program at $program"; exit 1; }

work=$(mktemp -d /tmp/corv_tmux_XXXXXX)
socket="$work/tmux.socket"
failures=0
cleanup() {
    tmux -S "$socket" kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

t() { tmux -S "$socket" "$@"; }
pane=corv # the window of the program's current run
screen() { t capture-pane -p -J -S -1000 -t "$pane"; }

# Waits until the screen shows the text (a fixed string), at most the given seconds.
wait_for() {
    local text=$1 seconds=${2:-30} i
    for ((i = 0; i < seconds * 10; ++i)); do
        screen | grep -qF -- "$text" && return 0
        sleep 0.1
    done
    echo "FAIL: the screen never showed: $text"
    screen | tail -40
    failures=$((failures + 1))
    return 1
}

# Waits until the screen shows the text at least the given number of times.
wait_for_count() {
    local text=$1 count=$2 seconds=${3:-30} i
    for ((i = 0; i < seconds * 10; ++i)); do
        [ "$(screen | grep -cF -- "$text")" -ge "$count" ] && return 0
        sleep 0.1
    done
    echo "FAIL: the screen never showed $count times: $text"
    failures=$((failures + 1))
    return 1
}

check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

# Runs the program in a new window, so on a fresh terminal with an empty screen; once it has
# ended, the same terminal's mode is written by stty -a to stty.MARK. A third argument is
# put behind the program's command line (a pipe into another program), and then the banner
# is not waited for.
start_program() {
    local mark=$1 argument=${2:-} behind=${3:-}
    rm -f "$work/stty.$mark" "$work/game/chess.txt"
    # The shell outlives a Ctrl-C sent to the program (a trap, unlike an ignored signal, is
    # not inherited), so that it can run stty afterwards.
    pane="corv:run-$mark"
    t new-window -d -t corv -n "run-$mark" "trap : INT; cd '$work/game' && '$program' $argument \
$behind; stty -a > '$work/stty.$mark'; echo CORV-ENDED; exec sleep 600"
    [ -n "$behind" ] || wait_for "Usage: corv [black]" 20
}

# True when the game record of the last run holds exactly the tag lines and the lines given.
record_is() {
    local expected
    expected=$(printf '%s\n' '[Event ""]' '[Site  ""]' '[Date ""]' '[White "Corvida v0.68d"]' \
        '[Black ""]' '[Result ""]' "$@")
    local i
    for ((i = 0; i < 100; ++i)); do [ -s "$work/game/chess.txt" ] && break; sleep 0.1; done
    [ "$(cat "$work/game/chess.txt" 2>/dev/null)" = "$expected" ]
}

# True when the program has ended and left its terminal in canonical mode with echo.
terminal_is_normal() {
    local file="$work/stty.$1" i
    for ((i = 0; i < 100; ++i)); do [ -s "$file" ] && break; sleep 0.1; done
    grep -qw -- icanon "$file" && grep -qw -- echo "$file" &&
        ! grep -qw -- -icanon "$file" && ! grep -qw -- -echo "$file"
}

# The pid of the program, the child of the pane's shell; empty once it has ended.
program_pid() {
    local shell_pid
    shell_pid=$(t display-message -p -t "$pane" '#{pane_pid}' 2>/dev/null)
    [ -n "$shell_pid" ] && pgrep -P "$shell_pid" -x "$(basename "$program")" | head -1
}

mkdir -p "$work/game"
# Without a book given the game directory gets none: a book.txt that is no file counts as no
# book, and keeps the program from taking the one beside it.
if [ -n "$book" ]; then cp "$book" "$work/game/book.txt"; else mkdir "$work/game/book.txt"; fi
if ! t -f /dev/null new-session -d -s corv -x 100 -y 50 "exec sleep 600" \
    2>"$work/tmux.err"; then
    echo "tmux cannot start a session here: skipped"
    cat "$work/tmux.err"
    exit 77
fi
t set-option -g history-limit 5000 >/dev/null
t set-option -g remain-on-exit on >/dev/null

# ---- A short game.
start_program exit
t send-keys -t "$pane" n
wait_for "Enter number of seconds/ move"
t send-keys -t "$pane" 1 Enter
wait_for ">>>> My move is" 60
wait_for "Please enter your move" 30
# The program now thinks on the human's time; the move typed here is read by its poll.
t send-keys -t "$pane" e7e6 Enter
wait_for "e7e6" 10
# The reply to it is the program's second move.
for ((i = 0; i < 600; ++i)); do
    [ "$(screen | grep -c '>>>> My move is')" -ge 4 ] && break
    sleep 0.1
done
check "the program answered the typed move" test "$(screen | grep -c '>>>> My move is')" -ge 4
# Keys typed during the program's own search are dropped: wait for its new prompt.
wait_for_count "Please enter your move (or just enter to play" 2 30
t send-keys -t "$pane" exit Enter
# While it thinks on the human's time its diagnostics are off: the end shows no message.
wait_for "CORV-ENDED" 20
shown=$(screen)
echoed_at_prompt() {
    grep -A1 -F "Please enter your move (or just enter to play" <<<"$shown" | grep -qx "$1"
}
check "the move typed at the prompt is echoed" echoed_at_prompt e7e6
check "the set-up answer and the time were taken" grep -qF "max_time is 1.000000" <<<"$shown"
check "the board is shown" grep -qE '^  (p |\. ){7}' <<<"$shown"
check "the program's back rank is shown" grep -qE '^  [RNBQK. ]{16}  $' <<<"$shown"
check "the record holds the typed move as Black's first" \
    grep -qE '^1\. [a-h][1-8][a-h][1-8] e7e6$' "$work/game/chess.txt"
check "normal terminal mode after exit" terminal_is_normal exit

# ---- The program plays Black: the human's first move at the plain prompt, the next one
# typed while the program thinks on his time.
start_program black black
t send-keys -t "$pane" n
wait_for "Enter number of seconds/ move"
t send-keys -t "$pane" 1 Enter
wait_for "Please enter your move" 20
t send-keys -t "$pane" e2e4 Enter
wait_for ">>>> My move is" 60
wait_for "Please enter your move (or just enter to play" 30
t send-keys -t "$pane" d2d4 Enter
for ((i = 0; i < 600; ++i)); do
    [ "$(screen | grep -c '>>>> My move is')" -ge 4 ] && break
    sleep 0.1
done
check "the program as Black answered both moves" test "$(screen | grep -c '>>>> My move is')" -ge 4
wait_for_count "Please enter your move (or just enter to play" 2 30
t send-keys -t "$pane" quit Enter
wait_for "CORV-ENDED" 20
shown=$(screen)
check "the first move is echoed at the plain prompt" \
    grep -qx "e2e4" <<<"$(grep -A1 -x "Please enter your move" <<<"$shown")"
check "the move typed while it thinks is echoed" echoed_at_prompt d2d4
check "the record holds both moves as White's" \
    grep -qE '^2\. d2d4 [a-h][1-8][a-h][1-8]$' "$work/game/chess.txt"
check "normal terminal mode after quit" terminal_is_normal black

# ---- Ending the program by Ctrl-C and by signals while it waits in its own terminal mode.
for way in ctrl-c TERM HUP; do
    start_program "$way"
    if [ "$way" = ctrl-c ]; then
        t send-keys -t "$pane" C-c
    else
        pid=$(program_pid)
        [ -n "$pid" ] && kill -s "$way" "$pid"
    fi
    for ((i = 0; i < 100; ++i)); do [ -z "$(program_pid)" ] && break; sleep 0.1; done
    check "the program ended on $way" test -z "$(program_pid)"
    check "normal terminal mode after $way" terminal_is_normal "$way"
    check "the record is written on $way" record_is
done

# ---- Ctrl-C while the program searches its first move (a minute per move): the search
# stops and the record holds the line of the move it was searching.
start_program search-ctrl-c
t send-keys -t "$pane" n
wait_for "Enter number of seconds/ move"
t send-keys -t "$pane" 60 Enter
wait_for "Best move after search to depth" 30
t send-keys -t "$pane" C-c
wait_for "CORV-ENDED" 10
check "Ctrl-C during the search writes the record" record_is "1.  "
check "normal terminal mode after Ctrl-C during the search" terminal_is_normal search-ctrl-c

# ---- The pane closed while the program searches: the hang-up ends the game with its record.
start_program closed
t send-keys -t "$pane" n
wait_for "Enter number of seconds/ move"
t send-keys -t "$pane" 60 Enter
wait_for "Best move after search to depth" 30
pid=$(program_pid)
t kill-pane -t "$pane"
for ((i = 0; i < 100; ++i)); do [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
check "the program ended when its pane closed" test -n "$pid" -a ! -d "/proc/$pid"
check "a closed pane during the search writes the record" record_is "1.  "

# ---- Its output piped into head -3: the reader goes after three lines, the program ends
# at its next write, as exit ends the game, and gives the terminal back.
start_program head "" "| head -3"
# The screen shows only blank lines: wait until the program has its terminal mode instead.
tty=$(t display-message -p -t "$pane" '#{pane_tty}')
for ((i = 0; i < 100; ++i)); do stty -F "$tty" -a 2>/dev/null | grep -qw -- -icanon && break; sleep 0.1; done
t send-keys -t "$pane" n
wait_for "CORV-ENDED" 20
check "piped into head the program writes the record" record_is
check "normal terminal mode after the pipe into head" terminal_is_normal head

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all terminal checks passed"
