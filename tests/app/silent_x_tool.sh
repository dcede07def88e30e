#!/usr/bin/env bash
# A whole-program test must end, failed, with what did not answer, when an X tool never answers
# (as on a display left unanswered by a window manager that died at start-up): the desktop test
# runs with a stand-in tool on PATH that ignores the request to stop and never returns: xdpyinfo
# (the check that the display answers) and xprop (the check that the window manager runs). Either
# way the desktop is started twice, then the test fails saying what did not come up. Only the
# silent tool gets a short limit, which keeps the test quick; Xvfb's start, openbox's and every
# other tool keep long limits, so a busy machine only makes the test take longer.
#
# Each run of the desktop test has a limit of its own, half of what CTest gives this test
# (NARVO_E2E_TEST_SECONDS, less room to report), so a hang ends with this test's message, also where
# the waits are made longer (NARVO_E2E_WAIT_SECONDS); the desktop test's waits are at most an eighth
# of it, so its two desktop starts, each at most three waits, end long before it.
#
# usage: silent_x_tool.sh EDITOR SIM WORKDIR
# Exit 0 passed, 1 failed, 77 skipped (the desktop test skipped itself).
set -euo pipefail

if (($# < 3)); then
    echo "usage: silent_x_tool.sh EDITOR SIM WORKDIR" >&2
    exit 2
fi
editor=$1
sim=$2
work=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly kAnswer=2 # NARVO_E2E_X_SECONDS_<TOOL>: the silent tool's limit in the desktop test
wait_seconds=${NARVO_E2E_WAIT_SECONDS:-60}
# A run's limit: a hang runs into it. Without a limit from CTest (a run by hand), eight waits.
if [ -n "${NARVO_E2E_TEST_SECONDS:-}" ]; then
    kLimit=$(((NARVO_E2E_TEST_SECONDS - 60) / 2))
else
    kLimit=$((8 * wait_seconds))
fi
readonly kLimit
((wait_seconds <= kLimit / 8)) || wait_seconds=$((kLimit / 8))

mkdir -p "$work"
status=0
# The stand-in, and the failure the test must end with.
cases=(
    "xdpyinfo|^FAIL: the display :[0-9]* (Xvfb) did not answer .*(started twice)"
    "xprop|^FAIL: openbox did not come up on :[0-9]* .*(started twice)"
)
for case in "${cases[@]}"; do
    tool=${case%%|*}
    said=${case#*|}
    rm -rf "${work:?}/$tool"
    mkdir -p "$work/$tool/bin"
    # Ignores the polite stop and sleeps in a child of its own, as a client blocked on a display does.
    cat >"$work/$tool/bin/$tool" <<'EOF'
#!/bin/sh
trap '' TERM INT HUP
sleep 100000 &
wait
EOF
    chmod +x "$work/$tool/bin/$tool"
    start=$SECONDS
    ran=0
    PATH="$work/$tool/bin:$PATH" env "NARVO_E2E_X_SECONDS_$tool=$kAnswer" NARVO_E2E_WAIT_SECONDS="$wait_seconds" \
        NARVO_E2E_TEST_SECONDS="$kLimit" timeout -k 10 "$kLimit" bash "$here/desktop_e2e.sh" "$editor" "$sim" \
        "$work/$tool/run" >"$work/$tool/out" 2>&1 || ran=$?
    took=$((SECONDS - start))
    if ((ran == 77)); then
        cat "$work/$tool/out"
        exit 77
    fi
    if ((ran == 124 || ran == 137)); then
        echo "FAIL: with a silent $tool the desktop test was still running after ${kLimit}s"
        status=1
    elif ((ran != 1)); then
        echo "FAIL: with a silent $tool the desktop test ended with $ran, expected 1 (failed)"
        status=1
    elif ! grep -q "$said" "$work/$tool/out"; then
        echo "FAIL: with a silent $tool the desktop test did not end with \"$said\""
        status=1
    elif ! grep -q "no answer within ${kAnswer}s: .*$tool" "$work/$tool/out"; then
        echo "FAIL: with a silent $tool the desktop test did not name the tool that did not answer"
        status=1
    else
        echo "silent $tool: failed in ${took}s with: $(grep -m 1 '^FAIL: ' "$work/$tool/out")"
        continue
    fi
    echo "--- its output"
    cat "$work/$tool/out"
done
# No stand-in is left running: each was stopped when its time was up.
left=$(pgrep -f -- "$work/[a-z]*/bin/" || true)
[ -z "$left" ] || { echo "FAIL: stand-ins left running: $(ps -o pid=,args= -p "${left//$'\n'/,}")"; status=1; }
exit $status
