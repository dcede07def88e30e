# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # variables shared with the scripts that source this file
# What the whole-program tests share. A script sources this file, then calls
#   e2e_enter "EDITOR SIM [SAMPLE_IMAGE_TOOL]" "TOOL..." "LEFTOVER..." "$@"
# which checks that the tools are installed and the namespaces can be made (else the test ends as
# skipped, 77), clears what an earlier run left in the work folder and starts the script again
# inside namespaces of its own (network, mounts, processes; see e2e_choose_namespace); there it
# returns with `editor`, `sim`, `sample` and `work` set, the loopback interface up carrying the
# editor's default address, a UTF-8 locale for the X tools (window titles may be Chinese), no
# serial port for the editor and a home of the test's own ($work/home, with HOME and the XDG
# folders in it): the editor, the window manager and the tools write nothing in the user's home
# (a file dialog's history, a window manager's cache), and the folder is removed at the end.
#
# Inside, every process started in the background (add each to `pids`) ends with the script,
# however it ends. Every X tool (xdotool, xprop, xwininfo, xdpyinfo, import) is called through a
# function of its name that gives it at most `e2e_x_seconds` to answer: a display or window manager
# that stops answering fails the test instead of hanging it. A desktop (Xvfb, with openbox where
# asked) that does not come up is started again once before the test fails. Every wait ends, failed
# and saying so, as soon as the editor, the simulated processor or a desktop it started has ended
# (see lifeline), and once the test's own time limit has run out.
#
# NARVO_E2E_WAIT_SECONDS (60) and NARVO_E2E_X_SECONDS (20) change the two limits, and
# NARVO_E2E_X_SECONDS_<TOOL> (NARVO_E2E_X_SECONDS_xprop=2) the second for one tool alone;
# NARVO_E2E_TEST_SECONDS, the time CTest gives the test, sets the test's own limit below it;
# NARVO_E2E_REPLY_DELAY_MS slows the simulated processor's replies (see start_sim).

readonly kE2eAddress=192.168.1.100 # the editor's default processor address
readonly kE2ePort=9761
readonly kE2eSkip=77
e2e_wait_seconds=${NARVO_E2E_WAIT_SECONDS:-60}
e2e_x_seconds=${NARVO_E2E_X_SECONDS:-20}
# The test's own limit ends this much before CTest's: time for the failure's report (a screenshot,
# an X tool's limit) and for ending what the test started, so the test ends with its own message
# rather than being killed by CTest without a word.
e2e_report_seconds=$((2 * e2e_x_seconds + 30))

# `ip` lives in sbin, which a plain login's PATH may lack.
PATH=$PATH:/usr/sbin:/sbin

# ---- outside: the checks, then the script again in a namespace of its own ----------------------

# Root makes the namespaces directly, another user inside a user namespace of their own (where they
# are root of nothing but their own namespaces). Besides the network, the mounts are the test's
# own: a private /tmp with its own /tmp/.X11-unix (see e2e_private_tmp) keeps its displays and every
# other apart, so no X client of the test can reach a display of the machine or of another test,
# and no test touches their sockets or makes anything in the machine's /tmp.
# Where it can, the test runs as the first process of a process namespace of its own too: however
# it ends, even killed outright at its time limit, everything it started ends with it.
e2e_unshare=()
e2e_choose_namespace() {
    local whole=(--pid --fork --kill-child --mount-proc) how
    for how in -nm -rnm; do
        if unshare "$how" "${whole[@]}" true 2>/dev/null; then
            e2e_unshare=(unshare "$how" "${whole[@]}")
            return 0
        fi
    done
    for how in -nm -rnm; do
        if unshare "$how" true 2>/dev/null; then
            e2e_unshare=(unshare "$how")
            return 0
        fi
    done
    echo "SKIP: cannot make a network and mount namespace here (unshare -nm and unshare -rnm failed); this test needs one"
    exit $kE2eSkip
}

# A UTF-8 locale for the script and its tools, whatever the caller's: C.UTF-8 where it is there.
e2e_utf8_locale() {
    local all
    all=$(locale -a 2>/dev/null) || true
    if grep -qix 'C\.utf-\?8' <<<"$all"; then
        echo C.UTF-8
    else
        grep -i 'utf-\?8$' <<<"$all" | head -n 1
    fi
}

e2e_enter() { # "ARG-NAMES" "TOOLS" "LEFTOVERS" SCRIPT-ARGS...
    local names tools leftovers
    read -ra names <<<"$1"
    read -ra tools <<<"$2"
    read -ra leftovers <<<"$3"
    shift 3
    local script
    script=$(basename "$0")
    if [[ "${1:-}" == --inside ]]; then
        shift
        editor=$1
        sim=$2
        ((${#names[@]} < 3)) || sample=$3
        work=${!#}
        e2e_inside
        return 0
    fi
    if (($# < ${#names[@]})); then
        echo "usage: $script ${names[*]} [WORKDIR]" >&2
        exit 2
    fi
    e2e_choose_namespace
    local tool
    for tool in "${tools[@]}"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (bash tools/setup.sh test installs it)"
            exit $kE2eSkip
        fi
    done
    local utf8
    utf8=$(e2e_utf8_locale)
    if [ -z "$utf8" ]; then
        echo "SKIP: no UTF-8 locale is installed (locale -a); the X tools need one for the window titles"
        exit $kE2eSkip
    fi
    local args=("${@:1:${#names[@]}}")
    local work=${*:${#names[@]}+1:1}
    work=${work:-$(mktemp -d "/tmp/narvo-${script%.sh}.XXXXXX")}
    mkdir -p "$work"
    # The moment the test's own limit runs out (seconds since the epoch), where CTest gives it one.
    local end=
    [ -z "${NARVO_E2E_TEST_SECONDS:-}" ] || end=$((EPOCHSECONDS + NARVO_E2E_TEST_SECONDS - e2e_report_seconds))
    # Only what these scripts leave there, from an earlier run.
    rm -rf "${work:?}/run" "${work:?}/home"
    local f
    for f in sim.log sim.out editor*.log xvfb*.log openbox*.log display* x-silent.log "${leftovers[@]}"; do
        rm -f "${work:?}"/$f
    done
    rm -f "$work"/*.png
    local home
    home=$(cd "$work" && pwd)/home
    # The caller's language settings, Qt tweaks and home stay outside: the tests see the same editor
    # in any login session. The home is the test's own, made inside (e2e_inside).
    exec env -u LANGUAGE -u LANG -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI \
        -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
        -u XDG_CONFIG_DIRS -u XDG_DATA_HOME -u XDG_STATE_HOME LC_ALL="$utf8" HOME="$home" \
        XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" NARVO_E2E_END="$end" \
        "${e2e_unshare[@]}" bash "$0" --inside "${args[@]}" "$work"
}

# ---- inside the namespace ----------------------------------------------------------------------

pids=()
display=${display:-}
e2e_end=${NARVO_E2E_END:-}
home=

# Ends every background process: asked first, then made to (a process that ignores the first
# signal must not hold the script); then removes the test's home.
stop_background() {
    e2e_stop_processes
    [ -z "$home" ] || rm -rf "${home:?}"
}
e2e_stop_processes() {
    local pid left tries
    ((${#pids[@]})) || return 0
    kill "${pids[@]}" 2>/dev/null || true
    for ((tries = 0; tries < 50; tries++)); do
        left=0
        for pid in "${pids[@]}"; do
            kill -0 "$pid" 2>/dev/null && left=1
        done
        ((left)) || break
        sleep 0.1
    done
    ((left == 0)) || kill -KILL "${pids[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
}
e2e_traps() {
    trap stop_background EXIT
    # A signal ends the script through its EXIT trap, so the processes end with it.
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
}
e2e_traps

e2e_inside() {
    e2e_traps
    ip link set lo up
    ip addr add "$kE2eAddress/32" dev lo
    e2e_private_tmp || fail "cannot mount a private /tmp with its own /tmp/.X11-unix in the test's namespace"
    rm -f "$work/x-silent.log"
    home=$HOME
    { mkdir -m 700 "$home" && mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"; } || fail "cannot make the test's home $home"
}

# A /tmp of the test's own (a tmpfs in its mount namespace) holding an empty .X11-unix: nothing is
# made in the machine's /tmp, and no socket of a display of the machine's is seen. What the test
# uses from the machine's /tmp (its work folder, the programs, the script, a folder on PATH) is bound
# back in at its place, reached through a descriptor of the machine's /tmp opened before the mount
# covered it (mount -c: a canonical name would lead to the new /tmp).
e2e_private_tmp() {
    local paths=("$work" "$editor" "$sim" "${sample:-}" "$(dirname "$0")" "$PWD") keep=() p top dir
    IFS=: read -ra dir <<<"$PATH"
    paths+=("${dir[@]}")
    for p in "${paths[@]}"; do
        [ -n "$p" ] || continue
        p=$(realpath -m "$p")
        [[ "$p" == /tmp/?* ]] || continue
        top=${p#/tmp/}
        top=${top%%/*}
        [[ " ${keep[*]} " == *" $top "* ]] || keep+=("$top")
    done
    local host
    exec {host}</tmp || return 1
    mount -t tmpfs -o mode=1777 narvo-e2e-tmp /tmp || return 1
    for top in "${keep[@]}"; do
        p=/proc/$$/fd/$host/$top
        if [ -d "$p" ]; then
            mkdir "/tmp/$top"
        else
            : >"/tmp/$top"
        fi
        mount -c --bind "$p" "/tmp/$top" || return 1
    done
    exec {host}<&-
    mkdir -m 1777 /tmp/.X11-unix
}

# The processes the test cannot go on without, as "PID NAME": the editor, the simulated processor,
# each desktop's X server and window manager. Once one has ended, nothing a wait waits for can come.
e2e_lifelines=()
lifeline() { # pid name
    e2e_lifelines+=("$1 $2")
}
# Fails, saying what was waited for ($1), once a lifeline has ended or the test's own limit has run
# out; a wait calls it between its tries.
e2e_still_waiting() { # what
    local entry pid status
    for entry in "${e2e_lifelines[@]}"; do
        pid=${entry%% *}
        kill -0 "$pid" 2>/dev/null && continue
        status=0
        wait "$pid" 2>/dev/null || status=$?
        fail "${entry#* } ended (exit status $status) while the test waited for: $1"
    done
    if [ -n "$e2e_end" ] && ((EPOCHSECONDS >= e2e_end)); then
        fail "the test's own time limit (below CTest's) ran out while it waited for: $1"
    fi
}

# Waits up to $1 seconds (of the clock: a slow try counts) for the command after it to succeed;
# it is tried again every 0.1 s. Ends the test at once, failed, where it cannot succeed any more
# (e2e_still_waiting).
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    while true; do
        "$@" && return 0
        e2e_still_waiting "$*"
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# True once the processor's log ($work/sim.log) holds at least $2 level polls after its line $1.
# The link sends one request at a time, in order, so by the second poll after a mark everything
# the editor sent before that mark, or as it was taken, has arrived.
polls_after() { # line count
    (($(tail -n +$(($1 + 1)) "$work/sim.log" 2>/dev/null | awk '$6 == "40"' | wc -l) >= $2))
}

# Waits until the editor, started with start_editor, has found the processor, read its setting and
# polled the meters $1 times, doing what a user does when the connect window stays: that window
# shows "No Device found." (or "Link Broken") where the scan gave up, as it does on a machine so
# busy that the processor's answer comes after the scan's time-out, and its Start Scan button,
# which has the keyboard then, starts another scan. Enter goes to that window (and nowhere else)
# every few seconds while it stays; during a scan its buttons are disabled, and Enter does nothing.
# Fails once the editor ends, or after three times e2e_wait_seconds without the polls.
wait_linked() { # polls
    local deadline=$((SECONDS + 3 * e2e_wait_seconds)) again=$((SECONDS + 3)) connect
    while (($(awk '$6 == "40"' "$work/sim.log" 2>/dev/null | wc -l) < $1)); do
        e2e_still_waiting "$1 level polls"
        ((SECONDS < deadline)) ||
            fail "no level polls within $((3 * e2e_wait_seconds))s; requests seen: $(awk '{printf "%s ", $6}' "$work/sim.log" 2>/dev/null)"
        if ((SECONDS >= again)); then
            connect=$(window_named Connect) || true
            [ -z "$connect" ] || x key --window "$connect" Return 2>/dev/null || true
            again=$((SECONDS + 3))
        fi
        sleep 0.1
    done
}

# ---- the X tools, each with a time limit ----------------------------------------------------------

# Runs an X tool for at most e2e_x_seconds, or the limit NARVO_E2E_X_SECONDS_<TOOL> gives that tool
# (then it is stopped, and killed 2 s later if it must be); one that did not answer is noted in
# x-silent.log, which `fail` shows.
bounded_x() { # TOOL ARGS...
    local status=0 own="NARVO_E2E_X_SECONDS_$1" limit=$e2e_x_seconds
    [ -z "${!own:-}" ] || limit=${!own}
    timeout -k 2 "$limit" "$@" || status=$?
    if ((status == 124 || status == 137)); then
        echo "no answer within ${limit}s: DISPLAY=${DISPLAY:-} $*" >>"$work/x-silent.log"
    fi
    return $status
}
# How many X tool calls have gone unanswered so far.
x_silent_count() {
    if [ -e "$work/x-silent.log" ]; then
        wc -l <"$work/x-silent.log"
    else
        echo 0
    fi
}
xdotool() { bounded_x xdotool "$@"; }
xprop() { bounded_x xprop "$@"; }
xwininfo() { bounded_x xwininfo "$@"; }
# shellcheck disable=SC2120 # arguments are passed on where there are any
xdpyinfo() { bounded_x xdpyinfo "$@"; }
import() { bounded_x import "$@"; }

# xdotool on the test's display.
x() { DISPLAY=$display xdotool "$@"; }

# A screenshot of the whole display (the test's own, or the one named) beside the logs.
shot() { # name [display]
    local on=${2:-$display}
    [ -n "$on" ] && DISPLAY=$on import -window root "$work/$1.png" 2>/dev/null || true
}

# The logs `fail` shows the end of; a script adds its own, and may define `fail_more` to show more.
fail_logs=(sim.out editor.log xvfb.log openbox.log)

# Ends the test as failed, saying why, with a screenshot and the ends of the logs.
fail() {
    echo "FAIL: $*"
    shot failure
    local f
    if [ -s "$work/x-silent.log" ]; then
        echo "--- X tools that did not answer"
        tail -n 5 "$work/x-silent.log"
    fi
    for f in "${fail_logs[@]}"; do
        [ -s "$work/$f" ] && { echo "--- $f"; tail -n 20 "$work/$f"; }
    done
    ! declare -F fail_more >/dev/null || fail_more
    echo "work dir: $work"
    exit 1
}

# ---- the processor, the desktop and the editor ------------------------------------------------

# The simulated processor at the default address, logging every request to sim.log, with the
# options given; it answers once it says "ready". NARVO_E2E_REPLY_DELAY_MS makes it slow: every
# reply comes that much later, so each exchange lasts long enough to show its progress window.
start_sim() { # SIM-OPTIONS...
    local slow=()
    [ -z "${NARVO_E2E_REPLY_DELAY_MS:-}" ] || slow=(--delay "$NARVO_E2E_REPLY_DELAY_MS")
    "$sim" --tcp "$kE2eAddress:$kE2ePort" --log "$work/sim.log" "${slow[@]}" "$@" >"$work/sim.out" 2>&1 &
    local pid=$!
    pids+=("$pid")
    lifeline "$pid" "the simulated processor"
    sim_ready() { grep -q '^ready' "$work/sim.out"; }
    wait_for "$e2e_wait_seconds" sim_ready || fail "the simulated processor did not start"
}

# True while the display answers: a short request comes back.
display_answers() { # display
    if command -v xdpyinfo >/dev/null; then
        DISPLAY=$1 xdpyinfo >/dev/null 2>&1
    elif command -v xdotool >/dev/null; then
        DISPLAY=$1 xdotool getdisplaygeometry >/dev/null 2>&1
    else
        true
    fi
}
# True once a window manager runs on the display: it names its check window on the root.
wm_runs() { # display
    DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# True once the check after it passes, or once an X tool in it went unanswered (noted in
# x-silent.log; sets e2e_silent): a display or window manager that leaves a request unanswered for
# a tool's whole limit is hung, and asking it again would only spend the wait.
e2e_silent=0
passes_or_silent() { # CHECK ARGS...
    local before
    before=$(x_silent_count)
    "$@" && return 0
    (($(x_silent_count) > before)) || return 1
    e2e_silent=1
}

# Tries to start Xvfb (and openbox on it); sets `new_display` and `new_pids` (Xvfb's, openbox's),
# or `e2e_why` to what did not come up, leaving nothing of the try running.
e2e_why=
e2e_try_desktop() { # suffix size wm
    local suffix=$1 size=$2 wm=$3 xvfb_pid wm_seen=0 wm_pid=
    new_display=
    rm -f "$work/display$suffix"
    # Only the abstract socket, which lives in the network namespace: a display of the same number
    # elsewhere on the machine keeps its socket file. No reset when the last client leaves: the
    # checks below come and go before the window manager or the editor holds a connection, and a
    # window manager that connects while the server resets fails to open the display and ends. No
    # key repeat: xdotool sends a key's press and release one after the other, and on a busy machine
    # it may wait its turn between the two longer than the repeat delay; the server would take that
    # for a key held down and type it again and again (a file name "keyyyys.prs", extra Tabs).
    Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp -nolisten unix -noreset -r 5>"$work/display$suffix" \
        >/dev/null 2>>"$work/xvfb$suffix.log" &
    xvfb_pid=$!
    pids+=("$xvfb_pid")
    # Also true once Xvfb has ended: no use waiting on.
    numbered() { test -s "$work/display$suffix" || ! kill -0 "$xvfb_pid" 2>/dev/null; }
    if ! wait_for "$e2e_wait_seconds" numbered || ! test -s "$work/display$suffix"; then
        kill -0 "$xvfb_pid" 2>/dev/null && e2e_why="Xvfb gave no display number within ${e2e_wait_seconds}s" ||
            e2e_why="Xvfb ended at start ($(tail -n 1 "$work/xvfb$suffix.log" 2>/dev/null))"
        e2e_drop "$xvfb_pid"
        return 1
    fi
    local on
    on=":$(head -n 1 "$work/display$suffix")"
    e2e_silent=0
    if ! wait_for "$e2e_wait_seconds" passes_or_silent display_answers "$on" || ((e2e_silent)); then
        if ((e2e_silent)); then
            e2e_why="the display $on (Xvfb) did not answer ($(tail -n 1 "$work/x-silent.log"))"
        else
            e2e_why="the display $on (Xvfb) did not answer within ${e2e_wait_seconds}s"
        fi
        e2e_drop "$xvfb_pid"
        return 1
    fi
    if [ -n "$wm" ]; then
        DISPLAY=$on openbox >>"$work/openbox$suffix.log" 2>&1 &
        wm_pid=$!
        pids+=("$wm_pid")
        wm_up() {
            if wm_runs "$on"; then
                wm_seen=1
            else
                ! kill -0 "$wm_pid" 2>/dev/null
            fi
        }
        e2e_silent=0
        if ! wait_for "$e2e_wait_seconds" passes_or_silent wm_up || ((!wm_seen)); then
            if ! kill -0 "$wm_pid" 2>/dev/null; then
                e2e_why="openbox did not come up on $on: it ended ($(tail -n 1 "$work/openbox$suffix.log" 2>/dev/null))"
            elif ((e2e_silent)); then
                e2e_why="openbox did not come up on $on (its check: $(tail -n 1 "$work/x-silent.log"))"
            elif ! display_answers "$on"; then
                e2e_why="openbox did not come up on $on: the display no longer answers"
            else
                e2e_why="openbox did not come up on $on within ${e2e_wait_seconds}s (no _NET_SUPPORTING_WM_CHECK)"
            fi
            e2e_drop "$xvfb_pid" "$wm_pid"
            return 1
        fi
    fi
    new_display=$on
    new_pids=("$xvfb_pid" "$wm_pid")
}
# Ends the processes of a failed try, made to if asked is not enough.
e2e_drop() { # PID...
    local tries
    kill "$@" 2>/dev/null || true
    for ((tries = 0; tries < 50; tries++)); do
        kill -0 "$@" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$@" 2>/dev/null || true
    wait "$@" 2>/dev/null || true
}

# A display of its own, on a number Xvfb finds free, with openbox on it if asked; sets `display`
# and `new_display`. What does not come up is started again once; then the test fails.
start_desktop() { # [--wm] [SUFFIX] [WIDTHxHEIGHT]
    local wm=
    if [[ "${1:-}" == --wm ]]; then
        wm=openbox
        shift
    fi
    local suffix=${1:-} size=${2:-1280x800} attempt
    for attempt in 1 2; do
        if e2e_try_desktop "$suffix" "$size" "$wm"; then
            display=$new_display
            lifeline "${new_pids[0]}" "the X server of display $display (Xvfb)"
            [ -z "$wm" ] || lifeline "${new_pids[1]}" "the window manager of display $display (openbox)"
            return 0
        fi
        echo "desktop start $attempt: $e2e_why"
    done
    fail "$e2e_why (started twice)"
}
start_display() { start_desktop "$@"; }

# The editor on the test's display with no serial port and a runtime folder of its own (the
# single-instance socket lives there); sets `editor_pid`.
start_editor() { # [LOG]
    local log=${1:-editor.log}
    [ -d "$work/run" ] || mkdir -m 700 "$work/run"
    DISPLAY=$display QT_QPA_PLATFORM=xcb NARVO_SERIAL_PORTS='' XDG_RUNTIME_DIR="$work/run" \
        "$editor" >>"$work/$log" 2>&1 &
    editor_pid=$!
    pids+=("$editor_pid")
    lifeline "$editor_pid" "the editor on display $display (log $log)"
}

# The window of that exact title on the test's display (or the one named), if one is shown.
window_named() { # title [display]
    DISPLAY=${2:-$display} xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
has_window() { [ -n "$(window_named "$@")" ]; }
no_window() { [ -z "$(window_named "$@")" ]; }
main_window() { window_named "$kTitle"; }
has_main_window() { [ -n "$(main_window)" ]; }

# The window manager's active window, as a decimal id.
active_window() {
    printf '%d\n' "$(DISPLAY=$display xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed 's/^.*# //; s/,.*//')" 2>/dev/null
}
is_active() { [ "$(active_window)" = "$1" ]; }
# The window that holds the X keyboard focus.
has_focus() { [ "$(x getwindowfocus 2>/dev/null)" = "$1" ]; }

# ---- what keys and clicks wait for -------------------------------------------------------------

# The windows the editor shows.
editor_windows() { x search --onlyvisible --pid "$editor_pid" 2>/dev/null; }
# Window $1 takes the keys: the window manager made it the active window, it holds the X keyboard
# focus, and the editor shows no other window but the main window and those named after it (a
# progress window that is still up, or a dialog still closing, would take them instead).
takes_keys() { # window [other windows shown]
    is_active "$1" && has_focus "$1" && [ -z "$(editor_windows | grep -vxF -e "$main" "${@/#/-e}")" ]
}
# Waits until window $1 takes the keys (`main` is the main window), or fails saying what it is
# waiting for.
keys_to() { # window what
    wait_for "$e2e_wait_seconds" takes_keys "$1" ||
        fail "$2 did not get the keyboard (window $1; active $(active_window), focus $(x getwindowfocus 2>/dev/null), shown: $(editor_windows | tr '\n' ' '))"
}
# True once an exchange with the processor has ended: its last request ("CODE DATA" as the log
# gives them, or "CODE" alone) arrived after line $1 of the processor's log, and two level polls came after it - the
# editor polls again only once the exchange is over and its progress window closed.
exchange_done() { # line "CODE DATA"
    local at
    at=$(awk -v want="$2" -v from="$1" 'NR > from && ($6 == want || ($6 " " $7) == want) { at = NR } END { print at + 0 }' "$work/sim.log")
    ((at > 0)) && polls_after "$at" 2
}
# Waits until that exchange has ended and its progress window is gone, or fails saying so.
wait_exchange() { # line "CODE DATA" what
    wait_for "$e2e_wait_seconds" exchange_done "$1" "$2" || fail "$3 did not end (no request $2 followed by level polls)"
    wait_for "$e2e_wait_seconds" no_window "Progress" || fail "the progress window stayed open after $3"
}

# Waits until an exchange under way has ended: two level polls from now (the editor polls only
# between exchanges) and no progress window.
wait_idle() { # what
    local mark
    mark=$(wc -l <"$work/sim.log")
    wait_for "$e2e_wait_seconds" polls_after "$mark" 2 || fail "$1 did not end (no level polls after it)"
    wait_for "$e2e_wait_seconds" no_window "Progress" || fail "the progress window stayed open after $1"
}

# The form lies below the menu bar, whose height depends on the font: below the light rows of the
# menu bar, the first dark row at the window's left edge (`win_x`, `win_y`) is the form's top; sets
# `form_top`.
form_top=
find_form_top() {
    local row=0 r light=0
    while read -r r; do
        if ((r >= 128)); then
            light=1
        elif ((light)); then
            form_top=$((win_y + row))
            return 0
        fi
        row=$((row + 1))
    done < <(DISPLAY=$display import -window root -crop "1x80+$((win_x + 5))+$win_y" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),.*/\1/p')
    return 1
}
