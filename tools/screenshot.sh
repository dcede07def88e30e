#!/usr/bin/env bash
# Starts the built editor under Xvfb in a private network namespace (only loopback) beside a
# simulated processor at its default address (tools/simulated-run.sh), with no serial port,
# optionally types a few xdotool steps, and saves a screenshot of the whole screen.
#   bash tools/screenshot.sh OUT.png [WIDTHxHEIGHT] [xdotool commands...]
# Example: bash tools/screenshot.sh /tmp/zh.png 1400x900 "key alt+l" "key Up" "key Return"
set -euo pipefail
out=$1
size=${2:-1400x900}
shift $(($# >= 2 ? 2 : $#))
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe="$root/build/src/app/narvo-editor"
[ -x "$exe" ] && [ -x "$root/build/tests/support/narvo-sim" ] ||
    { echo "build the editor and the simulator first (bash tools/setup.sh run or test)" >&2; exit 1; }

inner=$(mktemp)
cat >"$inner" <<'INNER'
set -euo pipefail
ip link set lo up
out=$1; size=$2; exe=$3; shift 3
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $editor $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
"$exe" >/tmp/narvo-screenshot.log 2>&1 &
editor=$!
sleep 2
for step in "$@"; do
    xdotool $step
    sleep 0.5
done
sleep 1
import -window root "$out"
INNER
bash "$root/tools/simulated-run.sh" "$root/build" bash "$inner" "$out" "$size" "$exe" "$@"
rm -f "$inner"
echo "saved $out"
