#!/usr/bin/env bash
# The whole editor on a desktop with a window manager (openbox), beside a simulated processor:
# - the main window comes up centred on its screen;
# - a double click on a row of the Store list opens the name box above the modal list, with the
#   keyboard in it (the window manager's stacking order and active window say so), and the name
#   typed there is stored;
# - in the Recall list the arrow keys and Enter open the name box the same way;
# - two displays of one user (one runtime folder): a start on the second display shows its own
#   window, and a second start on a display ends at once and brings that display's editor back.
#
# Everything runs in a network namespace of its own in which the default address sits on the
# loopback interface; each display is an Xvfb of its own with openbox on it. Screenshots are left
# beside the logs.
#
# usage: desktop_e2e.sh EDITOR SIM [WORKDIR]
# Exit 0 passed, 1 failed, 77 skipped (no network namespace, Xvfb, openbox, xdotool, xprop, xwininfo
# or ImageMagick here).
set -euo pipefail

readonly kPolls=3
readonly kTitle="Narvo DSP Processor Editor V2.0"
readonly kScreenWidth=1280
readonly kScreenHeight=800

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh"
e2e_enter "EDITOR SIM" "Xvfb openbox xdotool xprop xwininfo import" "editor*.log" "$@"
readonly kWaitSeconds=$e2e_wait_seconds
fail_logs+=(editor2.log editor3.log openbox2.log xvfb2.log)

# The window manager's stacking order, bottom to top, as decimal window ids.
stacking() {
    local id
    for id in $(DISPLAY=$display xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*#//; s/,/ /g'); do
        printf '%d\n' "$id"
    done
}
# True when window $1 is stacked above window $2.
above() {
    local order upper lower
    order=$(stacking)
    upper=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
    lower=$(grep -nx "$2" <<<"$order" | cut -d: -f1)
    [ -n "$upper" ] && [ -n "$lower" ] && ((upper > lower))
}
# ---- the processor, the first desktop and the editor ----------------------------------------

start_sim --preset-name "2=Matinee"
start_desktop --wm "" "${kScreenWidth}x${kScreenHeight}"
start_editor editor.log
wait_linked $kPolls
wait_for $kWaitSeconds has_window "$kTitle" || fail "no main window titled \"$kTitle\""
main=$(window_named "$kTitle")
shot shown

# ---- centred on the screen -----------------------------------------------------------------

# Where a window is on the screen, without its frame: X Y WIDTH HEIGHT. (xdotool's own answer
# counts the frame twice under a window manager.)
geometry() {
    DISPLAY=$display xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { print "X=" $NF }
        /Absolute upper-left Y:/ { print "Y=" $NF }
        /^ *Width:/ { print "WIDTH=" $NF }
        /^ *Height:/ { print "HEIGHT=" $NF }'
}
eval "$(geometry "$main")"
((WIDTH == 1118 && HEIGHT == 720)) || fail "the main window is ${WIDTH}x${HEIGHT}, expected 1118x720"
# The frame's title bar takes some rows above the window; the gap right and left is equal.
left=$X
right=$((kScreenWidth - X - WIDTH))
below=$((kScreenHeight - Y - HEIGHT))
((left > 20 && right > 20 && (left - right) * (left - right) <= 16)) ||
    fail "the main window is not centred across the screen: ${left} px left of it, ${right} px right"
((Y > 10 && below > 0)) || fail "the main window is not centred down the screen: top $Y, ${below} px below it"
win_x=$X
win_y=$Y

wait_for $kWaitSeconds find_form_top || true
[ -n "$form_top" ] || fail "cannot find the form below the menu bar of the window at $win_x,$win_y"

# The preset bar stands at (10, 626) of the form; Store at (870, 8), Recall at (982, 8), 100 x 28.
click_bar_button() { # left within the bar
    x mousemove $((win_x + 10 + $1 + 50)) $((form_top + 626 + 8 + 14)) click 1
}

# ---- Store: a double click on a row opens the name box above the list ----------------------

click_bar_button 870
wait_for $kWaitSeconds has_window "Store Preset" || fail "the Store button opened no store list"
list=$(window_named "Store Preset")
eval "$(geometry "$list")"
# The third row of the grid, well inside the name column.
mark=$(wc -l <"$work/sim.log")
x mousemove $((X + 200)) $((Y + 110)) click --repeat 2 --delay 80 1
wait_for $kWaitSeconds has_window "Name" || fail "a double click on a row opened no name box"
box=$(window_named "Name")
shot store-name-box
stacked_over_list() { above "$box" "$list"; }
wait_for $kWaitSeconds stacked_over_list ||
    fail "the name box is not stacked above its list (bottom to top: $(stacking | tr '\n' ' '); list $list, box $box)"
above "$list" "$main" || fail "the store list is not above the main window"
wait_for $kWaitSeconds takes_keys "$box" "$list" ||
    fail "the name box does not have the keyboard (active: $(active_window), focus: $(x getwindowfocus), box $box)"

# The name typed goes to the processor: the box and the list close, the progress window follows.
x type --delay 30 "Evening"
x key Return
wait_for $kWaitSeconds no_window "Store Preset" || fail "the store list stayed open after OK"
no_window "Name" || fail "the name box stayed open after OK"
shot stored

# ---- Recall: the keys choose a row, Enter opens its name box -------------------------------

# The store's progress window (shown while it lasts) is gone before the next click.
wait_exchange "$mark" 21 "the store"
# What was typed replaced the name the box opened with, and went out as the preset's 14 bytes.
tail -n +$((mark + 1)) "$work/sim.log" | awk '$6 == "26"' | grep -q " 26 45 76 65 6E 69 6E 67 20 20 20 20 20 20 20 " ||
    fail "the store sent no name \"Evening\": $(tail -n +$((mark + 1)) "$work/sim.log" | awk '$6 == "26"')"
click_bar_button 982
wait_for $kWaitSeconds has_window "Recall Preset" || fail "the Recall button opened no recall list"
list=$(window_named "Recall Preset")
keys_to "$list" "the recall list"
x key --delay 60 Down Down Down
no_window "Name" || fail "moving through the list with the keys opened the name box"
x key Return
wait_for $kWaitSeconds has_window "Name" || fail "Enter on a row chosen with the keys opened no name box"
box=$(window_named "Name")
shot recall-name-box
wait_for $kWaitSeconds stacked_over_list || fail "the recall name box is not stacked above its list"
wait_for $kWaitSeconds takes_keys "$box" "$list" || fail "the recall name box does not have the keyboard"
# Escape closes the box, then the list.
x key Escape
wait_for $kWaitSeconds no_window "Name" || fail "Escape did not close the name box"
keys_to "$list" "the recall list (after the name box)"
x key Escape
wait_for $kWaitSeconds no_window "Recall Preset" || fail "Escape did not close the recall list"

# ---- two displays of one user ----------------------------------------------------------------

first_display=$display
start_desktop --wm 2 "${kScreenWidth}x${kScreenHeight}"
main_pid=$editor_pid
start_editor editor2.log
second_pid=$editor_pid
editor_pid=$main_pid
# A fresh editor's window comes after its scan, which on a starved machine under the sanitizers
# takes minutes, as in wait_linked: three times the usual limit.
wait_for $((3 * kWaitSeconds)) has_window "$kTitle" || {
    kill -0 "$second_pid" 2>/dev/null || fail "the editor on the second display ended without a window"
    fail "the editor on the second display shows no main window"
}
kill -0 "$editor_pid" 2>/dev/null || fail "the first editor ended when the second display's started"
shot second-display
# Each display has its own editor, found through the one runtime folder.
(($(find "$work/run" -maxdepth 1 -type s | wc -l) == 2)) ||
    fail "expected two editor sockets in the runtime folder: $(ls "$work/run" | tr '\n' ' ')"

# A second start on a display ends at once and brings back the editor of that display.
display=$first_display
x windowminimize --sync "$main"
no_window "$kTitle" || fail "the main window did not minimise"
again=0
timeout "$kWaitSeconds" env DISPLAY="$display" QT_QPA_PLATFORM=xcb NARVO_SERIAL_PORTS='' XDG_RUNTIME_DIR="$work/run" \
    "$editor" >>"$work/editor3.log" 2>&1 || again=$?
((again != 124)) || fail "the second start on the first display did not end within ${kWaitSeconds}s"
((again == 0)) || fail "the second start on the first display ended with $again"
wait_for $kWaitSeconds has_window "$kTitle" || fail "the second start did not bring back the first editor's window"
[ "$(window_named "$kTitle")" = "$main" ] || fail "the window shown is not the first editor's"
wait_for $kWaitSeconds is_active "$main" || fail "the first editor's window did not become active"
kill -0 "$editor_pid" 2>/dev/null || fail "the first editor ended"
kill -0 "$second_pid" 2>/dev/null || fail "the second display's editor ended"
shot raised

echo "desktop e2e: centred main window, name boxes above their lists with the keyboard, one editor per display"
echo "screenshots and logs: $work"
