#!/usr/bin/env bash
# Takes a picture of the built editor showing the sample setting online. The editor runs on an
# Xvfb display of its own (Xvfb -displayfd picks one that is free) in a private network namespace
# beside a simulated processor at its default address (tools/simulated-run.sh), with a runtime
# folder of its own, so that an editor the same user already runs elsewhere is neither found nor
# brought to the front, and a home of its own, so that neither the editor nor the window manager
# writes in the user's. The picture is taken once the editor has read the processor and polls its
# levels; the optional xdotool steps run before it, each followed by two more polls.
#   bash tools/screenshot.sh OUT.png [WIDTHxHEIGHT] [xdotool commands...]
# Example: bash tools/screenshot.sh zh.png 1400x900 "key alt+l" "key Up" "key Return"
set -euo pipefail
if (($# < 1)); then
    echo "usage: bash tools/screenshot.sh OUT.png [WIDTHxHEIGHT] [xdotool commands...]" >&2
    exit 2
fi
out=$(realpath -m "$1")
size=${2:-1400x900}
shift $(($# >= 2 ? 2 : $#))
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe="$root/build/src/app/narvo-editor"
[ -x "$exe" ] && [ -x "$root/build/tests/support/narvo-sim" ] ||
    { echo "build the editor and the simulator first (bash tools/setup.sh run or test)" >&2; exit 1; }
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (bash tools/setup.sh test installs it)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/narvo-screenshot.XXXXXX)
cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
out=$1; size=$2; exe=$3; work=$4; common=$5
shift 5
source "$common" # pids, wait_for, start_desktop, X tools with a time limit
readonly polls_online=3

fail() {
    echo "screenshot: $*" >&2
    for f in editor.log xvfb.log; do
        [ -s "$work/$f" ] && { echo "--- $f" >&2; tail -n 20 "$work/$f" >&2; }
    done
    exit 1
}

# A window manager where there is one, as on a desktop: frames, placement, focus. A display or
# window manager that does not come up is started again once.
if command -v openbox >/dev/null; then
    start_desktop --wm "" "$size"
else
    start_desktop "" "$size"
fi
export DISPLAY=$display

mkdir -m 700 "$work/run"
XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb "$exe" >"$work/editor.log" 2>&1 &
editor=$!
pids+=("$editor")
lifeline "$editor" "the editor" # a wait ends at once when it has ended

# The level poll (request 40) starts once the whole setting has been read and shown.
polls() { awk '$6 == "40"' "$NARVO_SIM_LOG" 2>/dev/null | wc -l; }
at_least() { (($(polls) >= $1)); }
# Two more polls: the editor has gone round its event loop, so what came before is drawn.
settle() {
    local target=$(($(polls) + 2))
    wait_for "$e2e_wait_seconds" at_least $target || fail "the editor stopped polling"
}
# The scan, the greeting and the whole read come first: three waits.
wait_for $((3 * e2e_wait_seconds)) at_least $polls_online || fail "the editor did not go online"
window() { xdotool search --onlyvisible --name '^Narvo DSP Processor Editor V' 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window)" ]; }
wait_for "$e2e_wait_seconds" has_window || fail "no main window"
settle
for step in "$@"; do
    # shellcheck disable=SC2086 # a step is an xdotool command line
    xdotool $step
    settle
done
import -window root "$out"
INNER
status=0
mkdir -m 700 "$work/home"
NARVO_SIM_LOG="$work/sim.log" bash "$root/tools/simulated-run.sh" "$root/build" \
    env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_STATE_HOME="$work/home/.local/state" \
    bash "$work/inner.sh" "$out" "$size" "$exe" "$work" "$root/tests/support/e2e_common.sh" "$@" || status=$?
rm -rf "${work:?}/home"
if ((status != 0)); then
    echo "no picture; logs in $work" >&2
    exit $status
fi
rm -rf "$work"
echo "saved $out"
