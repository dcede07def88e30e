#!/usr/bin/env bash
# The whole editor against a processor whose image is far from the default: it reads the image and
# shows it, a click on a named control changes exactly the byte it stands for in the processor,
# and a preset file saved from the File menu holds the processor's image byte for byte.
#
# Everything runs in a network namespace of its own in which the default address sits on the
# loopback interface; the simulated processor listens there and keeps a file holding its current
# image. The editor runs under Xvfb and is driven by synthesised input (xdotool) at the places
# the form's geometry gives its controls. Screenshots are left beside the logs.
#
# usage: image_e2e.sh EDITOR SIM SAMPLE_IMAGE_TOOL [WORKDIR]
# Exit 0 passed, 1 failed, 77 skipped (no network namespace, Xvfb, xdotool or ImageMagick here).
set -euo pipefail

readonly kPolls=3
readonly kTitle="Narvo DSP Processor Editor V2.0"
readonly kIdentity="****NarvoV020***"

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh"
e2e_enter "EDITOR SIM SAMPLE_IMAGE_TOOL" "Xvfb xdotool import convert" "start.bin now.bin saved.prs" "$@"
readonly kWaitSeconds=$e2e_wait_seconds

# A failure shows the requests the processor had last too.
fail_more() { echo "--- last requests: $(tail -n 8 "$work/sim.log" 2>/dev/null | awk '{printf "%s ", $6}')"; }

# The differences between two files as "offset old new" lines, offsets from 0, bytes in hex.
differences() {
    local at old new
    { cmp -l "$1" "$2" 2>/dev/null || true; } | while read -r at old new; do
        printf '%d %02X %02X\n' $((at - 1)) $((8#$old)) $((8#$new))
    done
}

byte_at() { # file offset, in hex
    od -An -tx1 -j "$2" -N 1 "$1" | tr -d ' \n' | tr a-f A-F
}

# The colour of one screen pixel as "R G B" (0 to 255), from a fresh screenshot.
pixel() { # x y
    DISPLAY=$display import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# A pressed mute button is red (its down colour), a released one grey.
is_red() { # x y
    local r g b
    read -r r g b < <(pixel "$1" "$2")
    ((r > 120 && g < 80 && b < 80))
}
is_not_red() { ! is_red "$@"; }

# ---- the processor, the display and the editor ---------------------------------------------

"$sample" "$work/start.bin" || fail "the sample image could not be written"
[ "$(stat -c %s "$work/start.bin")" = 928 ] || fail "the sample image is not 928 bytes"

start_sim --image "$work/start.bin" --dump-image "$work/now.bin" \
    --preset-name "1=Club Night" --preset-name "4=Rehearsal"
cmp -s "$work/start.bin" "$work/now.bin" || fail "the processor's image file does not hold the image it was given"

start_display

start_editor

# The level poll starts once the whole image has been read and shown.
wait_linked $kPolls

wait_for $kWaitSeconds has_main_window || fail "no main window titled \"$kTitle\""
eval "$(x getwindowgeometry --shell "$(main_window)")" # X Y WIDTH HEIGHT
((WIDTH == 1118 && HEIGHT == 720)) || fail "the main window is ${WIDTH}x${HEIGHT}, expected its design size 1118x720"
win_x=$X
win_y=$Y

wait_for $kWaitSeconds find_form_top || true
[ -n "$form_top" ] || fail "cannot find the form below the menu bar"

# Places on the gain page (the page shown at start) from the form's geometry: page area (3, 44),
# parameter box (20, 292), input group (8, 4), strip n at (8 + 127 n, 28), its mute button at
# (10, 214) sized 49 x 24. Outputs: their group stands 12 to the right of the input group's right
# edge (8 + 266 - 1).
mute_left() { # channel 0..7
    if (($1 < 2)); then
        echo $((win_x + 3 + 20 + 8 + 8 + 127 * $1 + 10))
    else
        echo $((win_x + 3 + 20 + 285 + 8 + 127 * ($1 - 2) + 10))
    fi
}
mute_top=$((form_top + 44 + 292 + 4 + 28 + 214))

shot shown
# The image's mutes are shown: Out5 and Out6 pressed, InA, InB and Out1 released.
for ch in 6 7; do
    wait_for $kWaitSeconds is_red $(($(mute_left $ch) + 5)) $((mute_top + 5)) || fail "the mute button of channel $ch is not shown pressed"
done
for ch in 0 1 2; do
    is_not_red $(($(mute_left $ch) + 5)) $((mute_top + 5)) || fail "the mute button of channel $ch is shown pressed"
done
[ -z "$(differences "$work/start.bin" "$work/now.bin")" ] ||
    fail "showing the image changed the processor's image: $(differences "$work/start.bin" "$work/now.bin" | tr '\n' ';')"
requests_before_edit=$(wc -l <"$work/sim.log")

# ---- the edit: a click on InA's mute button on the gain page ---------------------------------

# The input mute mask (image byte 896) is clear; InA is linked with InB, so muting InA mutes
# the group: 3.
readonly kMuteMask=896
[ "$(byte_at "$work/start.bin" $kMuteMask)" = 00 ] ||
    fail "the sample image's input mute mask is not 00"
x mousemove $(($(mute_left 0) + 24)) $((mute_top + 12)) click 1
changed() { [ -n "$(differences "$work/start.bin" "$work/now.bin")" ]; }
wait_for $kWaitSeconds changed || fail "the click on InA's mute button did not reach the processor"
# Anything else the click sends arrives before the second level poll from here.
mark=$(wc -l <"$work/sim.log")
wait_for $kWaitSeconds polls_after "$mark" 2 || fail "the level poll stopped after the click"
got=$(differences "$work/start.bin" "$work/now.bin" | tr '\n' ';')
[ "$got" = "$kMuteMask 00 03;" ] || fail "the processor's image changed at (offset old new): $got"
wait_for $kWaitSeconds is_red $(($(mute_left 0) + 5)) $((mute_top + 5)) || fail "InA's mute button is not shown pressed"
shot muted
edit_requests=$(tail -n +$((requests_before_edit + 1)) "$work/sim.log" | awk '$6 != "40" && $6 != "12" { print $6 }' | sort -u | tr '\n' ' ')
[ "$edit_requests" = "35 " ] || fail "the click sent requests other than mute commands: $edit_requests"

# ---- the preset file: File > Save, a path typed into the file dialog -------------------------

saved="$work/saved.prs"
# The File menu is a window of its own that opens just below the menu bar at the window's left.
menu_open() {
    local w menu_X=0 menu_Y=0
    for w in $(x search --onlyvisible --classname . 2>/dev/null); do
        eval "$(x getwindowgeometry --shell "$w" | grep -E '^(X|Y)=' | sed 's/^/menu_/')"
        ((menu_Y >= form_top - 2 && menu_Y <= form_top + 2 && menu_X < win_x + 40)) && return 0
    done
    return 1
}
x mousemove $((win_x + 20)) $((win_y + (form_top - win_y) / 2)) click 1
wait_for $kWaitSeconds menu_open || fail "the File menu did not open"
# Open is the menu's first item, Save the second.
x key Down Down Return
dialog() { x search --onlyvisible --name '^Save As$' 2>/dev/null | head -n 1; }
has_dialog() { [ -n "$(dialog)" ]; }
wait_for $kWaitSeconds has_dialog || fail "no save dialog"
# Typing starts once the dialog holds the keyboard (its name box has the focus from the start).
dialog_focused() { [ "$(x getwindowfocus 2>/dev/null)" = "$(dialog)" ]; }
wait_for $kWaitSeconds dialog_focused || fail "the save dialog did not take the keyboard"
shot dialog
x type --delay 20 "$saved"
x key Return
wait_for $kWaitSeconds test -s "$saved" || fail "no preset file was saved at $saved"
whole_file() { [ "$(stat -c %s "$saved")" = 932 ]; }
wait_for $kWaitSeconds whole_file || fail "the preset file is $(stat -c %s "$saved") bytes, expected 932"
shot saved

# The file: the identity, image bytes 2 to 915, CR LF.
[ "$(head -c 16 "$saved")" = "$kIdentity" ] || fail "the preset file does not open with $kIdentity"
cmp -s <(tail -c +17 "$saved" | head -c 914) <(tail -c +3 "$work/now.bin" | head -c 914) ||
    fail "the preset file's image differs from the processor's: $(cmp -l <(tail -c +17 "$saved" | head -c 914) <(tail -c +3 "$work/now.bin" | head -c 914) | head -n 5 | tr '\n' ';')"
[ "$(tail -c 2 "$saved" | od -An -tx1 | tr -d ' \n')" = 0d0a ] || fail "the preset file does not end with CR LF"

# Saving sent nothing that changed the processor.
got=$(differences "$work/start.bin" "$work/now.bin" | tr '\n' ';')
[ "$got" = "$kMuteMask 00 03;" ] || fail "after the save the processor's image changed at: $got"
kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended"

echo "image e2e: the editor showed the sample image, one click muted InA in the processor, and the saved preset file matches its image"
echo "screenshots and logs: $work"
