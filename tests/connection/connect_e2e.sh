#!/usr/bin/env bash
# The whole editor finds a processor by itself: started with no serial port and no USB device, it
# opens the connect window after start-up, tries the network candidate at the default address,
# greets the processor, reads its presets and its parameter image, shows the image's preset name
# and polls the level meters.
#
# Everything runs in a network namespace of its own in which the default address sits on the
# loopback interface, so nothing can leave the machine; the simulated processor listens there.
# The processor's record of requests is the verdict; a screenshot is left beside it to look at.
#
# usage: connect_e2e.sh EDITOR SIM [WORKDIR]
# Exit 0 passed, 1 failed, 77 skipped (no network namespace or Xvfb here).
set -euo pipefail

readonly kPresetName="E2E Preset"
readonly kPolls=3

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh"
e2e_enter "EDITOR SIM" "Xvfb" "image.bin screen.png" "$@"

# The processor's current image: zero values, each channel linked only to itself, and the preset
# name. Preset U01 holds the same image under the same name.
image="$work/image.bin"
head -c 928 /dev/zero >"$image"
put_bytes() { # offset bytes-as-printf-escapes
    printf "$2" | dd of="$image" bs=1 seek="$1" conv=notrunc status=none
}
name_field=$(printf '%-14.14s' "$kPresetName")
put_bytes 2 "$name_field"
put_bytes 154 '\x01' # InA link mask
put_bytes 294 '\x02' # InB
for out in 0 1 2 3 4 5; do
    put_bytes $((296 + 100 * out + 98)) "\\x$(printf '%02x' $((1 << out)))"
done

start_sim --image "$image" --preset-name "1=$kPresetName"

# A display of its own.
start_display

# No serial port, a runtime folder of its own (the single-instance socket lives there).
start_editor

# Field 6 of a logged frame is its command code, field 7 its first data byte, field 4 its
# destination.
polls() { awk '$6 == "40"' "$work/sim.log" 2>/dev/null | wc -l; }
# The first scan finds the processor by itself. On a machine so busy that the processor's answer
# comes after the scan's time-out, the connect window says so and the test scans again as a user
# would (wait_linked); the requests of the scan that found it are checked below all the same.
wait_linked $kPolls
kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended"
sleep 0.5 # let the window settle for the picture
! command -v import >/dev/null || shot screen

# The handshake and the read, in order, then nothing but level polls and keep-alives.
expected=(10 13 2C 22 14)
for n in $(seq 0 19); do expected+=("29:$(printf '%02X' "$n")"); done
for c in $(seq 0 18); do expected+=("27:$(printf '%02X' "$c")"); done
expected+=(12)
mapfile -t got < <(awk '{ if ($6 == "29" || $6 == "27") print $6 ":" $7; else print $6 }' "$work/sim.log")
# Each attempt starts with a hello (10): the one that found the processor is the last before the
# first level poll. Any attempt before it ran out of time, and asked nothing but what the handshake
# and the read ask.
found=0
for ((i = 0; i < ${#got[@]}; i++)); do
    [[ "${got[$i]}" != 40 ]] || break
    [[ "${got[$i]}" != 10 ]] || found=$i
done
for ((i = 0; i < found; i++)); do
    [[ " ${expected[*]} " == *" ${got[$i]} "* ]] ||
        fail "request $i, in an attempt that ran out of time, is ${got[$i]}: ${got[*]}"
done
got=("${got[@]:found}")
((found == 0)) || echo "the first scan ran out of time ($found requests); the scan started again found the processor"
((${#got[@]} >= ${#expected[@]})) || fail "only ${#got[@]} requests: ${got[*]}"
for i in "${!expected[@]}"; do
    [[ "${got[$i]}" == "${expected[$i]}" ]] || fail "request $i is ${got[$i]}, expected ${expected[$i]}: ${got[*]}"
done
for ((i = ${#expected[@]}; i < ${#got[@]}; i++)); do
    [[ "${got[$i]}" == 40 || "${got[$i]}" == 12 ]] || fail "request $i after the read is ${got[$i]}: ${got[*]}"
done
destinations=$(awk '$6 != "11" { print $4 }' "$work/sim.log" | sort -u | tr '\n' ' ')
[[ "$destinations" == "01 " ]] || fail "requests went to device IDs $destinations"

echo "connect e2e: the editor connected over the network and read the processor; $(polls) level polls"
echo "record: $work/sim.log${work:+; screenshot: $work/screen.png}"
