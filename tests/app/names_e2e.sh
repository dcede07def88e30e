#!/usr/bin/env bash
# The whole editor against a processor that holds a Chinese channel name (GBK bytes): started in
# English, switched to 中文 from the menu, the name box opened from the Matrix page and confirmed
# with Enter as shown. The processor must receive no name request (or the very same bytes).
#
# In a network namespace of its own in which the default address sits on the loopback interface,
# under Xvfb, driven by synthesised input (xdotool). Screenshots are left beside the logs.
#
# usage: names_e2e.sh EDITOR SIM [WORKDIR]
# Exit 0 passed, 1 failed, 77 skipped (no network namespace, Xvfb, xdotool or ImageMagick here).
set -euo pipefail

readonly kTitle="Narvo DSP Processor Editor V2.0"
readonly kName=b5cdd2f4 # "低音" in GBK, Out1's name in the processor

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh"
e2e_enter "EDITOR SIM" "Xvfb xdotool import" "now.bin" "$@"
readonly kWaitSeconds=$e2e_wait_seconds

# Out1's 8 name bytes in the processor's image (from offset 296), as hex.
out1_name() { od -An -tx1 -j 296 -N 8 "$work/now.bin" | tr -d ' \n'; }
# The requests the processor received after line $1 of its log, but the meter poll and keep-alive.
requests_after() { tail -n +$(($1 + 1)) "$work/sim.log" | awk '$6 != "40" && $6 != "12"'; }

# ---- the processor, the display and the editor ---------------------------------------------

start_sim --dump-image "$work/now.bin" \
    --channel-name "2=$kName"
[ "$(out1_name)" = "${kName}00000000" ] || fail "the processor does not hold Out1's name: $(out1_name)"

start_display

start_editor

# The level poll starts once the whole image has been read and shown.
wait_linked 3

wait_for $kWaitSeconds has_main_window || fail "no main window titled \"$kTitle\""
eval "$(x getwindowgeometry --shell "$(main_window)")" # X Y WIDTH HEIGHT
win_x=$X
win_y=$Y

wait_for $kWaitSeconds find_form_top || true
[ -n "$form_top" ] || fail "cannot find the form below the menu bar"

# ---- English start, then 中文 from the language menu (the eighth of the menu bar) ---------------

shot english
menu_open() { (($(x search --onlyvisible --classname . 2>/dev/null | wc -l) > before_menu)); }
before_menu=$(x search --onlyvisible --classname . 2>/dev/null | wc -l)
# The language menu's title, "语言(G)", sits after Channel Name; it opens on its first item, 中文.
x mousemove $((win_x + 454)) $((win_y + (form_top - win_y) / 2)) click 1
wait_for $kWaitSeconds menu_open || fail "the language menu did not open"
# The pauses below are for the screenshots only: the editor takes the X events in order, so each
# key and click acts on what the one before it left.
sleep 0.6
x key Down
sleep 0.6
shot language_menu
x key Return
sleep 1
shot chinese

# ---- the Matrix page, Out1's name, Enter --------------------------------------------------

# The page buttons run along the form's top; Matrix is the sixth, Out1's name label sits at the
# right end of the first output row.
x mousemove $((win_x + 316)) $((form_top + 21)) click 1
sleep 0.5 # for the screenshot
shot matrix
mark=$(wc -l <"$work/sim.log")
x mousemove $((win_x + 1006)) $((form_top + 94)) click 1
box() { x search --onlyvisible --name '^通道名称$' 2>/dev/null | head -n 1; }
has_box() { [ -n "$(box)" ]; }
wait_for $kWaitSeconds has_box || fail "no name box titled 通道名称 (is the interface in Chinese?)"
box_focused() { [ "$(x getwindowfocus 2>/dev/null)" = "$(box)" ]; }
wait_for $kWaitSeconds box_focused || fail "the name box did not take the keyboard"
shot namebox
x key Return
no_box() { ! has_box; }
wait_for $kWaitSeconds no_box || fail "Enter did not close the name box"
# A name request would arrive before the second level poll from here.
closed=$(wc -l <"$work/sim.log")
wait_for $kWaitSeconds polls_after "$closed" 2 || fail "the level poll stopped after Enter"
shot confirmed

got=$(requests_after "$mark" | awk '$6 == "3D"')
if [ -n "$got" ]; then
    # Only the very same bytes may go out: 3D, channel 2, the 8 name bytes.
    want="3D 02 $(echo "${kName}00000000" | sed 's/../& /g' | tr a-f A-F)"
    echo "$got" | grep -q "$want" || fail "the name went out changed: $got"
fi
[ "$(out1_name)" = "${kName}00000000" ] || fail "the processor's name of Out1 is now $(out1_name)"
kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended"

echo "names e2e: a GBK channel name confirmed unchanged under 中文 after an English start kept its bytes"
echo "screenshots and logs: $work"
