# shellcheck shell=bash
# What the whole-program tests share, sourced inside their network namespace: the processes they
# start in the background (add each to `pids`) end with the script, and a wait for a condition.

pids=()
display=${display:-}
stop_background() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap stop_background EXIT

# Waits up to $1 seconds for the command after it to succeed; it is run again every 0.1 s.
wait_for() {
    local limit=$(($1 * 10))
    shift
    for ((i = 0; i < limit; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# True once the processor's log ($work/sim.log) holds at least $2 level polls after its line $1.
# The link sends one request at a time, in order, so by the second poll after a mark everything
# the editor sent before that mark, or as it was taken, has arrived.
polls_after() { # line count
    (($(tail -n +$(($1 + 1)) "$work/sim.log" 2>/dev/null | awk '$6 == "40"' | wc -l) >= $2))
}

# A screenshot of the whole display (the test's own, or the one named) beside the logs.
shot() { # name [display]
    local on=${2:-$display}
    [ -n "$on" ] && DISPLAY=$on import -window root "$work/$1.png" 2>/dev/null || true
}

# Ends the test as failed, saying why, with a screenshot and the ends of the logs. A script that
# has more to show defines its own after sourcing this.
fail() {
    echo "FAIL: $*"
    shot failure
    local f
    for f in sim.out editor.log xvfb.log; do
        [ -s "$work/$f" ] && { echo "--- $f"; tail -n 20 "$work/$f"; }
    done
    echo "work dir: $work"
    exit 1
}

# ---- the display and the editor (they use the script's `work`, `display`, `kTitle` and `fail`) ---

# xdotool on the test's display.
x() { DISPLAY=$display xdotool "$@"; }

# A display of its own, on a number Xvfb finds free; sets `display`.
start_display() { # [WIDTHxHEIGHT]
    Xvfb -displayfd 5 -screen 0 "${1:-1280x800}x24" -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    wait_for 60 test -s "$work/display" || fail "Xvfb did not start"
    display=":$(head -n 1 "$work/display")"
}

# The editor on that display with no serial port and a runtime folder of its own (the
# single-instance socket lives there); sets `editor_pid`.
start_editor() { # EDITOR
    mkdir -m 700 "$work/run"
    DISPLAY=$display QT_QPA_PLATFORM=xcb NARVO_SERIAL_PORTS='' XDG_RUNTIME_DIR="$work/run" \
        "$1" >"$work/editor.log" 2>&1 &
    editor_pid=$!
    pids+=("$editor_pid")
}

main_window() { x search --onlyvisible --name "^${kTitle}\$" 2>/dev/null | head -n 1; }
has_main_window() { [ -n "$(main_window)" ]; }

# The form lies below the menu bar, whose height depends on the font: below the light rows of the
# menu bar, the first dark row at the window's left edge (`win_x`, `win_y`) is the form's top; sets
# `form_top`.
form_top=
find_form_top() {
    local row=0 r light=0
    while read -r r; do
        if ((r >= 128)); then
            light=1
        elif ((light)); then
            form_top=$((win_y + row))
            return 0
        fi
        row=$((row + 1))
    done < <(DISPLAY=$display import -window root -crop "1x80+$((win_x + 5))+$win_y" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),.*/\1/p')
    return 1
}
