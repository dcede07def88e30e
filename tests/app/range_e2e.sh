#!/usr/bin/env bash
# The whole editor beside a processor that holds values outside their ranges (the InA and InB
# delays one step past their maximum): the editor takes them in range and names both in a message,
# File > Save writes them as shown, File > Open of that file sends them in range; a save onto a named pipe
# is refused and the pipe left alone; a unit file written by Upload is taken by Download, which
# names the preset's delays and sends them in range.
#
# Everything runs in a network namespace of its own in which the default address sits on the
# loopback interface; the simulated processor listens there. The editor runs under Xvfb and is
# driven by synthesised keys (xdotool). Screenshots are left beside the logs.
#
# usage: range_e2e.sh EDITOR SIM SAMPLE_IMAGE_TOOL [WORKDIR]
# Exit 0 passed, 1 failed, 77 skipped (no network namespace, Xvfb, xdotool or ImageMagick here).
set -euo pipefail

readonly kTitle="Narvo DSP Processor Editor V2.0"
readonly kInADelay=152 # image offsets of the two delays, low byte first
readonly kInBDelay=292

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh"
e2e_enter "EDITOR SIM SAMPLE_IMAGE_TOOL" "Xvfb xdotool import" "start.bin now.bin held.prs pipe.prs unit.unt" "$@"
readonly kWaitSeconds=$e2e_wait_seconds

word_at() { # file offset: the 16-bit value there, low byte first, as two hex bytes "LL HH"
    od -An -tx1 -j "$2" -N 2 "$1" | tr a-f A-F | xargs
}

# ---- the processor holds both delays at 65281 (0xFF01), in its current image and as preset 1 ----

"$sample" "$work/start.bin" || fail "the sample image could not be written"
for at in $kInADelay $kInBDelay; do
    printf '\x01\xFF' | dd of="$work/start.bin" bs=1 seek="$at" conv=notrunc status=none
done
[ "$(word_at "$work/start.bin" $kInADelay)" = "01 FF" ] || fail "the start image was not patched"

start_sim --image "$work/start.bin" --dump-image "$work/now.bin" \
    --preset-name "1=Out Of Range"

start_display

start_editor

wait_linked 3

wait_for $kWaitSeconds has_main_window || fail "no main window titled \"$kTitle\""
eval "$(x getwindowgeometry --shell "$(main_window)")" # X Y WIDTH HEIGHT
win_x=$X
win_y=$Y

window_named() { x search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_named "$1")" ]; }
focused() { [ "$(x getwindowfocus 2>/dev/null)" = "$(window_named "$1")" ]; }

# Opens the File menu (a click on its title, at the menu bar's left) and picks item n (1: Open,
# 2: Save, 3: Upload, 4: Download; the separators are skipped). The menu is a window of its own:
# the keys wait until it is shown.
visible_windows() { x search --onlyvisible --classname . 2>/dev/null | wc -l; }
no_dialog() { ! has_window '^(Save As|Open|Information)$'; }
file_menu() { # n
    local before keys=()
    wait_for $kWaitSeconds no_dialog || fail "a dialog is still open"
    before=$(visible_windows)
    menu_shown() { (($(visible_windows) > before)); }
    x mousemove $((win_x + 20)) $((win_y + 10)) click 1
    wait_for $kWaitSeconds menu_shown || fail "the File menu did not open"
    for ((i = 0; i < $1; i++)); do keys+=(Down); done
    x key "${keys[@]}" Return
}

# Types a path into the file dialog named $1 and takes it.
choose_file() { # dialog-title path
    wait_for $kWaitSeconds has_window "$1" || fail "no dialog \"$1\""
    wait_for $kWaitSeconds focused "$1" || fail "the dialog \"$1\" did not take the keyboard"
    x type --delay 20 "$2"
    x key Return
}

information_shown() { has_window '^Information$'; }
# Enter closes the message once it holds the keyboard.
close_information() {
    wait_for $kWaitSeconds focused '^Information$' || fail "the message did not take the keyboard"
    x key Return
    no_information() { ! information_shown; }
    wait_for $kWaitSeconds no_information || fail "the message did not close"
}

# ---- File > Save: the processor's values, as they are --------------------------------------

# The image arrives with both delays out of range: the editor takes them in range and says so.
wait_for $kWaitSeconds information_shown || fail "the out-of-range image showed no message"
shot shown-message
grep -q 'Processor image: brought into range: InA delay = 65281 (0 to 65280)' "$work/editor.log" ||
    fail "the editor did not name InA's delay"
grep -q 'Processor image: brought into range: InB delay = 65281 (0 to 65280)' "$work/editor.log" ||
    fail "the editor did not name InB's delay"
close_information
shot shown
file_menu 2
choose_file '^Save As$' "$work/held.prs"
whole() { [ "$(stat -c %s "$2" 2>/dev/null)" = "$1" ]; }
wait_for $kWaitSeconds whole 932 "$work/held.prs" || fail "no 932-byte preset file was saved"
[ "$(word_at "$work/held.prs" $((kInADelay + 14)))" = "00 FF" ] || fail "the saved file does not hold InA's delay as shown"
information_shown && fail "saving showed a message"

file_menu 1
choose_file '^Open$' "$work/held.prs"
in_range() { [ "$(word_at "$work/now.bin" $kInADelay)" = "00 FF" ] && [ "$(word_at "$work/now.bin" $kInBDelay)" = "00 FF" ]; }
wait_for $kWaitSeconds in_range ||
    fail "the processor's delays are $(word_at "$work/now.bin" $kInADelay) and $(word_at "$work/now.bin" $kInBDelay), expected 00 FF"
# The values arrive before the exchange that sends them ends; its progress window takes the clicks
# until then.
wait_idle "sending the opened file"
grep -q 'Open File Error' "$work/editor.log" && fail "the file was refused"
information_shown && fail "opening a file in range showed a message"
shot opened

mkfifo "$work/pipe.prs"
file_menu 2
choose_file '^Save As$' "$work/pipe.prs"
# The dialog asks before replacing what is there (a second window of its title): yes.
asked() { (($(x search --onlyvisible --name '^Save As$' 2>/dev/null | wc -l) >= 2)); }
asked_or_told() { asked || information_shown; }
wait_for $kWaitSeconds asked_or_told || fail "saving onto a pipe neither asked nor told anything"
if asked; then
    x key alt+y
fi
wait_for $kWaitSeconds information_shown || fail "saving onto a pipe showed no message"
shot pipe-message
[ -p "$work/pipe.prs" ] || fail "the named pipe was replaced"
close_information

# ---- Upload, then Download of the unit file written: taken, preset 1's delays named ----------

file_menu 3
choose_file '^Save As$' "$work/unit.unt"
wait_for $kWaitSeconds whole 18594 "$work/unit.unt" || fail "no 18594-byte unit file was written"
wait_idle "the upload"
file_menu 4
choose_file '^Open$' "$work/unit.unt"
wait_for $kWaitSeconds information_shown || fail "the download showed no message"
shot download-message
grep -q 'preset 1: brought into range: InA delay = 65281 (0 to 65280)' "$work/editor.log" ||
    fail "the editor did not name preset 1's InA delay"
grep -q 'Download File Error' "$work/editor.log" && fail "the unit file was refused"
close_information
reset_sent() { awk '$6 == "04"' "$work/sim.log" | grep -q .; }
wait_for $kWaitSeconds reset_sent || fail "the download did not finish"
# Preset 1's chunk 3 carries image bytes 150 to 199, chunk 5 image bytes 250 to 299 (fields from 9 on).
chunk_word() { # chunk image-offset
    awk -v c="$(printf '%02X' "$1")" -v i=$(($2 - 50 * $1 + 9)) '$6 == "25" && $7 == c && $8 == "00" { print $i, $(i + 1) }' \
        "$work/sim.log" | tail -n 1
}
[ "$(chunk_word 3 $kInADelay)" = "00 FF" ] || fail "the download sent InA's delay as $(chunk_word 3 $kInADelay)"
[ "$(chunk_word 5 $kInBDelay)" = "00 FF" ] || fail "the download sent InB's delay as $(chunk_word 5 $kInBDelay)"
shot downloaded

echo "range e2e: an out-of-range image was taken in range with a message, saved and opened in range, a save onto a pipe was refused, and a unit file went up and down in range"
echo "screenshots and logs: $work"
