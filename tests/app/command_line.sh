#!/usr/bin/env bash
# The editor's command line answers on the terminal without a display: --help and --version print
# and end with 0, anything else is refused with a short usage and 2. No display, no Qt platform:
# an editor that started its window instead would fail here. Started without a display, or with
# one that does not answer, the editor says it needs a desktop session and ends with 1 (no abort,
# no Qt platform messages).
#   usage: command_line.sh EDITOR VERSION_TEXT
set -uo pipefail
editor=$1
version_text=$2
out=$(mktemp)
err=$(mktemp)
runtime=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$runtime"' EXIT
failures=0
passed=0
# Only an editor that does not end reaches it: twice the whole-program tests' wait limit.
limit=$((2 * ${NARVO_E2E_WAIT_SECONDS:-60}))

# check EXPECTED_STATUS STDOUT_PATTERN STDERR_PATTERN ARGS... (patterns are extended regexes over
# the whole output; an empty pattern wants an empty output). The variables in `with` are set.
with=()
check() {
    local status=$1 want_out=$2 want_err=$3 got
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM NARVO_SERIAL_PORTS= XDG_RUNTIME_DIR="$runtime" \
        "${with[@]}" timeout "$limit" "$editor" "$@" >"$out" 2>"$err" </dev/null
    got=$?
    local fault=
    [ "$got" = "$status" ] || fault="ended with $got, expected $status"
    if [ -z "$want_out" ]; then
        [ ! -s "$out" ] || fault+=" stdout not empty"
    else
        grep -Ezq -- "$want_out" "$out" || fault+=" stdout does not match /$want_out/"
    fi
    if [ -z "$want_err" ]; then
        [ ! -s "$err" ] || fault+=" stderr not empty"
    else
        grep -Ezq -- "$want_err" "$err" || fault+=" stderr does not match /$want_err/"
    fi
    if [ -n "$fault" ]; then
        echo "FAIL: narvo-editor $*: $fault"
        echo "--- stdout"; cat "$out"; echo "--- stderr"; cat "$err"
        failures=$((failures + 1))
    else
        passed=$((passed + 1))
    fi
}

usage='^Usage: narvo-editor \[--help \| --version\]'$'\n'
check 0 "^Narvo DSP Processor Editor ${version_text}"$'\n''$' '' --version
check 0 "${usage}.*--version.*NARVO_SERIAL_PORTS" '' --help
check 2 '' "^narvo-editor: unknown argument '--verbose'"$'\n'"${usage#^}\$" --verbose
check 2 '' "unknown argument 'show.prs'" show.prs
check 2 '' "unknown argument '-platform'" -platform offscreen
check 2 '' "unknown argument 'extra'" --help extra
check 2 '' "unknown argument '--help'" --version --help

# No display at all, and a display that does not answer (no X server behind that number).
check 1 '' '^narvo-editor: the editor needs a desktop session, and this one has no display'
unused=4711
while [ -e "/tmp/.X11-unix/X$unused" ]; do unused=$((unused + 1)); done
with=(DISPLAY=":$unused")
check 1 '' "^narvo-editor: the display could not be opened \\(DISPLAY=:$unused, WAYLAND_DISPLAY=\\)\\."$'\n'"Qt said: could not connect to display :$unused"$'\n'"The editor needs a desktop session: start it from one\\."$'\n''$'
with=()

echo "$passed passed, $failures failed"
((failures == 0))
