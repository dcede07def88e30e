# shellcheck shell=bash
# What the whole-program tests share, sourced inside their network namespace: the processes they
# start in the background (add each to `pids`) end with the script, and a wait for a condition.

pids=()
stop_background() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap stop_background EXIT

# Waits up to $1 seconds for the command after it to succeed; it is run again every 0.1 s.
wait_for() {
    local limit=$(($1 * 10))
    shift
    for ((i = 0; i < limit; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
