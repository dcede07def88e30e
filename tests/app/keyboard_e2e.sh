#!/usr/bin/env bash
# The whole editor under a window manager (openbox) beside a simulated processor, used with the
# keyboard only: F10 and a letter save a preset file, Ctrl+PageDown brings the GEQ page, Tab and Up
# move InA's first band, Tab and Space open Store (a name typed, stored) and Recall, F10 and the
# arrows reach Link Selection and give the keyboard back to Recall, Alt with a letter opens Link
# Selection and Setting ID/IP, Escape in the Help menu leaves its title lit with no menu open (a
# second Escape leaves the bar); Tab and Space invert and mute an output, change a routing toggle,
# bypass an EQ and change the delay unit. The processor receives exactly the frames of those
# commands.
#
# Everything runs in a network namespace of its own in which the default address sits on the
# loopback interface, on an Xvfb of its own with openbox on it. Screenshots are left beside the logs.
#
# usage: keyboard_e2e.sh EDITOR SIM [WORKDIR]
# Exit 0 passed, 1 failed, 77 skipped (no network namespace, Xvfb, openbox, xdotool, xprop, xwininfo
# or ImageMagick here).
set -euo pipefail

readonly kTitle="Narvo DSP Processor Editor V2.0"

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh"
e2e_enter "EDITOR SIM" "Xvfb openbox xdotool xprop xwininfo import" "keys.prs" "$@"
readonly kWaitSeconds=$e2e_wait_seconds
readonly kPolls=3

# ---- what the keys wait for ----------------------------------------------------------------

# Where a window is on the screen, without its frame, and whether it is a pop-up that the window
# manager leaves alone (a menu): "X Y WIDTH yes|no".
place() {
    DISPLAY=$display xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF } /^ *Width:/ { w = $NF }
        /Override Redirect State:/ { o = $NF } END { print x + 0, y + 0, w + 0, (o == "" ? "no" : o) }'
}
# Where an open menu of the menu bar stands across the screen: a pop-up window of the editor with its
# top left corner just below the main window's top, where the menu bar is. Fails where none is open.
open_menu_x() {
    local w mx my mw wx wy popup
    read -r mx my mw popup < <(place "$main")
    for w in $(editor_windows); do
        [ "$w" != "$main" ] || continue
        read -r wx wy _ popup < <(place "$w")
        if [ "$popup" = yes ] && ((wx >= mx - 2 && wx < mx + mw && wy > my && wy <= my + 80)); then
            echo "$wx"
            return 0
        fi
    done
    return 1
}
# True while a menu of the menu bar is open.
menu_shown() { open_menu_x >/dev/null; }
no_menu() { ! menu_shown; }
# F10 once the main window takes the keys, then a wait until its menu is shown: a key sent sooner
# would reach the bar, not the menu.
open_menu_bar() {
    keys_to "$main" "the main window (before F10)"
    x key F10
    wait_for $kWaitSeconds menu_shown || fail "F10 opened no menu (windows shown: $(editor_windows | tr '\n' ' '))"
}
# The processor's log from line $1 on as command codes, one a line: the meter poll (40) and
# keep-alive (12) left out.
commands_after() { tail -n +$(($1 + 1)) "$work/sim.log" | awk '$6 != "40" && $6 != "12" { print $6 }'; }
sent_since() { commands_after "$1" | grep -qx "$2"; }
# The same requests as command code and data: the frame's head (5 bytes) and tail (3) left off.
payloads_after() {
    tail -n +$(($1 + 1)) "$work/sim.log" | awk '$6 != "40" && $6 != "12" {
        line = $6; for (i = 7; i <= NF - 3; i++) line = line " " $i; print line }'
}

# The keyboard is back on Recall, where it was before the menu bar ($1 says when): Space opens its
# list again, and Escape closes it.
back_on_recall() { # when
    x key space
    wait_for $kWaitSeconds has_window "Recall Preset" || fail "$1 the keyboard was not back on Recall"
    keys_to "$(window_named "Recall Preset")" "the recall list ($1)"
    x key Escape
    wait_for $kWaitSeconds no_window "Recall Preset" || fail "Escape did not close the recall list"
    keys_to "$main" "the main window (after the recall list)"
}

# ---- the processor, the desktop and the editor ---------------------------------------------

start_sim
start_desktop --wm
start_editor
wait_linked $kPolls
wait_for $kWaitSeconds has_main_window || fail "no main window titled \"$kTitle\""
main=$(main_window)
keys_to "$main" "the main window"
shot linked
start=$(wc -l <"$work/sim.log")

# ---- File > Save: F10 opens File, S chooses Save ---------------------------------------------

open_menu_bar
x key s
wait_for $kWaitSeconds has_window "Save As" || fail "F10 and S opened no save dialog"
shot save-dialog
# The file name box has the keyboard once the dialog has it.
keys_to "$(window_named "Save As")" "the save dialog"
x type --delay 20 "$work/keys.prs"
# Return once the dialog shows the name with nothing over it (a completion list, which would take
# the Return for itself).
keys_to "$(window_named "Save As")" "the save dialog (the file name typed)"
x key Return
wait_for $kWaitSeconds test -s "$work/keys.prs" ||
    fail "the preset file was not saved (in $work: $(cd "$work" && ls -d -- *.prs 2>/dev/null | tr '\n' ' '))"
wait_for $kWaitSeconds no_window "Save As" || fail "the save dialog stayed open"
keys_to "$main" "the main window (after saving)"

# ---- the GEQ page: Ctrl+PageDown six times from the gain page --------------------------------

# The keyboard starts on the Gain button; on a page button it follows the page. Gain, Gate, Comp,
# Limit, Delay, Matrix, GEQ stand in this order on the bar.
x key --delay 100 ctrl+Next ctrl+Next ctrl+Next ctrl+Next ctrl+Next ctrl+Next
shot geq-button
# Past the eight channel buttons, the link button, InA's EQ Bypass and EQ Reset and the two input
# buttons: InA's 20 Hz band, one step up.
x key --delay 40 --repeat 14 Tab
x key Up
wait_for $kWaitSeconds sent_since "$start" 48 || fail "Tab and Up on the GEQ page sent no band of the graphic equaliser"
shot geq

# ---- Store: past the other 30 bands, then Space -------------------------------------------------

x key --delay 40 --repeat 31 Tab
x key space
wait_for $kWaitSeconds has_window "Store Preset" || fail "Tab and Space reached no Store list"
list=$(window_named "Store Preset")
keys_to "$list" "the store list"
# Three rows down from U01 is U04.
x key --delay 60 Down Down Down Return
wait_for $kWaitSeconds has_window "Name" || fail "Enter on a row of the store list opened no name box"
box=$(window_named "Name")
# The list stays shown below its name box.
wait_for $kWaitSeconds takes_keys "$box" "$list" || fail "the name box did not get the keyboard"
x key ctrl+a
x type --delay 30 "Keys"
x key Return
wait_for $kWaitSeconds no_window "Store Preset" || fail "the store list stayed open after OK"
wait_exchange "$start" "21 04" "the store"
keys_to "$main" "the main window (after Store)"
shot stored

# ---- Recall: the next button, then Space -----------------------------------------------------

x key Tab space
wait_for $kWaitSeconds has_window "Recall Preset" || fail "Tab and Space after Store reached no Recall list"
list=$(window_named "Recall Preset")
keys_to "$list" "the recall list"
# F00 heads the recall list: four rows down is U04, the preset just stored.
x key --delay 60 Down Down Down Down Return
wait_for $kWaitSeconds has_window "Name" || fail "Enter on a row of the recall list opened no name box"
box=$(window_named "Name")
wait_for $kWaitSeconds takes_keys "$box" "$list" || fail "the recall name box did not get the keyboard"
x key Return
wait_for $kWaitSeconds no_window "Recall Preset" || fail "the recall list stayed open after OK"
# The recall ends with the image read again, its last piece 12.
wait_exchange "$start" "27 12" "the recall"
keys_to "$main" "the main window (after Recall)"
shot recalled

# ---- Link Selection and Setting ID/IP by their letters ------------------------------------------

# F10 opens File; Right steps to Link, a title without a menu, and Enter chooses it.
open_menu_bar
x key --delay 150 Right Return
wait_for $kWaitSeconds has_window "Link Selection" || fail "F10, Right and Enter opened no Link Selection"
shot link-selection
keys_to "$(window_named "Link Selection")" "Link Selection"
x key Escape
wait_for $kWaitSeconds no_window "Link Selection" || fail "Escape did not close Link Selection"
keys_to "$main" "the main window (after Link Selection)"
back_on_recall "after the menu bar"

x key alt+l
wait_for $kWaitSeconds has_window "Link Selection" || fail "Alt+L opened no Link Selection"
keys_to "$(window_named "Link Selection")" "Link Selection (by Alt+L)"
x key Escape
wait_for $kWaitSeconds no_window "Link Selection" || fail "Escape did not close Link Selection"
keys_to "$main" "the main window (after Link Selection by Alt+L)"

x key alt+s
wait_for $kWaitSeconds has_window "Setting ID/IP" || fail "Alt+S opened no Setting ID/IP"
shot setting-id-ip
keys_to "$(window_named "Setting ID/IP")" "Setting ID/IP"
x key Escape
wait_for $kWaitSeconds no_window "Setting ID/IP" || fail "Escape did not close Setting ID/IP"
keys_to "$main" "the main window (after Setting ID/IP)"

# ---- the title with the keyboard is lit with no menu open ---------------------------------------

# Alt+H opens Help. Escape closes its menu and leaves the keyboard on its title, lit as with the menu
# open (Down opens the same menu again); a second Escape leaves the bar as it was before, and the
# keyboard where it was.
read -r win_x win_y win_w _ < <(place "$main")
wait_for $kWaitSeconds find_form_top || true
[ -n "$form_top" ] || fail "cannot find the form below the menu bar of the window at $win_x,$win_y"
# The menu bar as it is on the screen (a checksum of its pixels).
bar_picture() {
    DISPLAY=$display import -window root -crop "${win_w}x$((form_top - win_y))+${win_x}+${win_y}" -depth 8 rgb:- |
        md5sum
}
idle_bar=$(bar_picture)
lit_without_menu() { no_menu && [ "$(bar_picture)" != "$idle_bar" ]; }
bar_idle() { no_menu && [ "$(bar_picture)" = "$idle_bar" ]; }
x key alt+h
wait_for $kWaitSeconds menu_shown || fail "Alt+H opened no menu"
help_x=$(open_menu_x)
x key Escape
wait_for $kWaitSeconds lit_without_menu || fail "after Escape in the Help menu no title of the bar is lit"
shot help-lit
help_again() { [ "$(open_menu_x)" = "$help_x" ]; }
x key Down
wait_for $kWaitSeconds help_again ||
    fail "Down after Escape opened no Help menu: the keyboard did not stay on its title (menu at $(open_menu_x || echo none), Help's at $help_x)"
x key Escape
wait_for $kWaitSeconds lit_without_menu || fail "after the second Escape in the Help menu no title of the bar is lit"
x key Escape
wait_for $kWaitSeconds bar_idle || fail "a further Escape did not leave the bar as it was before Alt+H"
keys_to "$main" "the main window (after leaving the menu bar)"
back_on_recall "after leaving the menu bar"

# ---- Mute, polarity, routing, EQ Bypass and the delay unit: Tab to the button, then Space ----------

# How many frames of command $1 the processor received since the start mark.
count_of() { commands_after "$start" | grep -cx "$1" || true; }
more_of() { (($(count_of "$1") > $2)); }
# Space on the focused button, then a wait for the frame of command $1 it sends, before any
# further key.
space_sends() { # command what
    local before
    before=$(count_of "$1")
    x key space
    wait_for $kWaitSeconds more_of "$1" "$before" || fail "Space on $2 sent no frame $1"
}
# Six pages left of GEQ is the gain page; the keyboard stays on Recall.
x key --delay 100 ctrl+Prior ctrl+Prior ctrl+Prior ctrl+Prior ctrl+Prior ctrl+Prior
# Back past Store: Out6's polarity, then its Mute, the gain page's last two stops.
x key --delay 40 shift+Tab shift+Tab
space_sends 36 "Out6's polarity"
x key shift+Tab
space_sends 35 "Out6's Mute"
shot gain-keys
# Five pages on, the routing page; the keyboard went to the Gate button with the gain page and
# follows the pages from there. Past the GEQ button, the eight channel buttons, the link button and
# the eight name labels: Out1's InA toggle.
x key --delay 100 ctrl+Next ctrl+Next ctrl+Next ctrl+Next ctrl+Next
x key --delay 40 --repeat 19 Tab
space_sends 3A "Out1's InA routing"
shot routing-keys
# Two pages on, InA's page. Past the other seven channel buttons, the link button, Mag and the
# button that shows InB's curve: EQ Bypass.
x key --delay 100 ctrl+Next ctrl+Next
x key --delay 40 --repeat 11 Tab
space_sends 3C "InA's EQ Bypass"
shot eq-bypass-keys
# Three pages back, the delay page. Past Matrix, GEQ, the eight channel buttons, the link button,
# each channel's slider and box and the unit ms: the unit m.
x key --delay 100 ctrl+Prior ctrl+Prior ctrl+Prior
x key --delay 40 --repeat 29 Tab
space_sends 15 "the unit m"
shot delay-unit-keys

# ---- what the processor received -------------------------------------------------------------

kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended"
# InA's 20 Hz band one step above 0 dB (121); U04's name, then the store into U04; the recall of
# U04, then the processor's image read again in its 19 pieces. Saving, Link Selection and Setting
# ID/IP opened and closed send nothing. Then Out6 (7) inverted and muted, InA taken off Out1 (2),
# InA's EQ bypassed and the delay shown in metres.
expected=$(
    echo "48 00 00 79 00"
    echo "26 4B 65 79 73 20 20 20 20 20 20 20 20 20 20"
    echo "21 04"
    echo "20 04"
    for ((i = 0; i < 19; i++)); do printf '27 %02X\n' "$i"; done
    echo "36 07 01"
    echo "35 07 01"
    echo "3A 02 00"
    echo "3C 00 01"
    echo "15 01"
)
all_arrived() { (($(payloads_after "$start" | wc -l) >= $(wc -l <<<"$expected"))); }
wait_for $kWaitSeconds all_arrived || true
got=$(payloads_after "$start")
[ "$got" = "$expected" ] || fail "the processor received other frames than those of the commands:
$(diff <(echo "$expected") <(echo "$got"))"
echo "keyboard e2e: save, GEQ band, Store, Recall, Link Selection, Setting ID/IP, polarity, Mute,"
echo "routing, EQ Bypass and the delay unit by keys only"
echo "screenshots and logs: $work"
