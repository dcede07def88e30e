#!/usr/bin/env bash
# A whole-program test must end, failed, saying so, as soon as the editor or the simulated processor
# it waits on has ended: what it waits for can no longer come. The connect test runs with a stand-in
# for one of them that ends at once with a status of its own: an editor that ends before its window,
# a processor that ends right after saying it is ready. The waits of the connect test are made as
# long as the whole run may take, so a wait that does not notice the end runs into the run's own
# limit and fails with another message: nothing here depends on how fast the machine is.
#
# usage: ended_program.sh EDITOR SIM WORKDIR
# Exit 0 passed, 1 failed, 77 skipped (the connect test skipped itself).
set -euo pipefail

if (($# < 3)); then
    echo "usage: ended_program.sh EDITOR SIM WORKDIR" >&2
    exit 2
fi
editor=$1
sim=$2
work=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
connect=$here/../connection/connect_e2e.sh
# A run's limit: half of what CTest gives this test (less room to report), or eight waits by hand.
if [ -n "${NARVO_E2E_TEST_SECONDS:-}" ]; then
    kLimit=$(((NARVO_E2E_TEST_SECONDS - 60) / 2))
else
    kLimit=$((8 * ${NARVO_E2E_WAIT_SECONDS:-60}))
fi
readonly kLimit

mkdir -p "$work"
status=0
# Which program the stand-in replaces, what it does before it ends with status 3, and the failure the
# connect test must end with.
cases=(
    "editor||^FAIL: the editor on display :[0-9]* (log editor.log) ended (exit status 3) while the test waited for: "
    "sim|echo ready|^FAIL: the simulated processor ended (exit status 3) while the test waited for: "
)
for case in "${cases[@]}"; do
    IFS='|' read -r which before said <<<"$case"
    rm -rf "${work:?}/$which"
    mkdir -p "$work/$which"
    stand_in=$work/$which/stand-in
    printf '#!/bin/sh\n%s\nexit 3\n' "$before" >"$stand_in"
    chmod +x "$stand_in"
    programs=("$editor" "$sim")
    if [ "$which" = editor ]; then
        programs[0]=$stand_in
    else
        programs[1]=$stand_in
    fi
    ran=0
    NARVO_E2E_WAIT_SECONDS=$kLimit NARVO_E2E_TEST_SECONDS=$kLimit timeout -k 10 "$kLimit" \
        bash "$connect" "${programs[@]}" "$work/$which/run" >"$work/$which/out" 2>&1 || ran=$?
    if ((ran == 77)); then
        cat "$work/$which/out"
        exit 77
    fi
    if ((ran == 124 || ran == 137)); then
        echo "FAIL: with the $which ended the connect test was still running after ${kLimit}s"
    elif ((ran != 1)); then
        echo "FAIL: with the $which ended the connect test ended with $ran, expected 1 (failed)"
    elif ! grep -q "$said" "$work/$which/out"; then
        echo "FAIL: with the $which ended the connect test did not end with \"$said\""
    else
        echo "$which ended: $(grep -m 1 '^FAIL: ' "$work/$which/out")"
        continue
    fi
    status=1
    echo "--- its output"
    cat "$work/$which/out"
done
exit $status
