#!/usr/bin/env bash
# Runs a command beside a simulated processor, inside a private network namespace made here: the
# editor's default address (192.168.1.100) sits on this namespace's loopback, narvo-sim serves a
# sample image there on the default port, and the command runs with no serial port
# (NARVO_SERIAL_PORTS empty), so the editor finds the simulated processor and nothing else.
# The simulator stops when the command ends. Nothing can leave the machine.
#   bash tools/simulated-run.sh BUILD_DIR COMMAND [ARGS...]
# NARVO_SIM_LOG=FILE has the simulator log every request it answers there.
#
# Making a network namespace needs root's rights over it. Root makes it with `unshare -n`. Another
# user makes it inside a user namespace of their own (`unshare -rn`, allowed by Debian's default
# kernel.unprivileged_userns_clone=1), where they hold those rights over nothing but their own
# namespaces; the simulator and the command then run under the user's own id again. Where user
# namespaces are not allowed, sudo makes the namespace, and the simulator and the command still
# run as the user.
set -euo pipefail

readonly address=192.168.1.100 # the editor's default processor address
readonly port=9761

if [[ "${1:-}" != --inside ]]; then
    if (($# < 2)); then
        echo "usage: bash tools/simulated-run.sh BUILD_DIR COMMAND [ARGS...]" >&2
        exit 2
    fi
    self=$(readlink -f "${BASH_SOURCE[0]}")
    if ((EUID == 0)); then
        if ! unshare -n true 2>/dev/null; then
            echo "Cannot make a private network namespace here (unshare -n failed)." >&2
            echo "Set NARVO_NETWORK=host to use the real network without the simulator." >&2
            exit 1
        fi
        exec unshare -n bash "$self" --inside root "$@"
    fi
    if unshare -rn true 2>/dev/null; then
        exec unshare -rn bash "$self" --inside "userns:$(id -u):$(id -g)" "$@"
    fi
    if command -v sudo >/dev/null; then
        echo "User namespaces are not allowed here: sudo makes the private network namespace." >&2
        # sudo keeps little of the environment: hand on what the editor needs to reach the display.
        keep=(PATH="$PATH" HOME="$HOME" XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}")
        for name in USER LANG LC_ALL DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR XDG_SESSION_TYPE \
            DBUS_SESSION_BUS_ADDRESS QT_SCALE_FACTOR QT_QPA_PLATFORM NARVO_SIM_LOG; do
            [ -z "${!name:-}" ] || keep+=("$name=${!name}")
        done
        exec sudo unshare -n env "${keep[@]}" bash "$self" --inside "sudo:$(id -u):$(id -g)" "$@"
    fi
    echo "Cannot make a private network namespace: user namespaces are not allowed here and sudo" >&2
    echo "is not installed. Run as root, or set NARVO_NETWORK=host to use the real network without" >&2
    echo "the simulator." >&2
    exit 1
fi

# Inside the namespace, with the rights to set it up.
mode=$2
build=$3
shift 3
IFS=: read -r how uid gid <<<"$mode"
# Runs a command under the user's own id: the one who started this script. The prefix execs the
# command in its own process, so a command started in the background has the pid that `$!` gives.
user_prefix=()
case $how in
userns) user_prefix=(unshare --map-user="$uid" --map-group="$gid" --) ;;
sudo) user_prefix=(setpriv --reuid="$uid" --regid="$gid" --init-groups --) ;;
esac
as_user() { "${user_prefix[@]}" "$@"; }
[ -n "${NARVO_SIM_LOG:-}" ] || unset NARVO_SIM_LOG

work=$(as_user mktemp -d /tmp/narvo-run.XXXXXX)
sim_pid=
stop() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop EXIT

ip link set lo up
ip addr add "$address/32" dev lo

as_user "$build/tests/support/narvo-sample-image" "$work/image.bin"
# Presets U01 and U02 hold the same setting, so the preset list has something in it too; the level
# meters move as with a programme playing.
# Started without the function: a function in the background runs in a subshell of its own,
# whose pid is not the simulator's, and the simulator would outlive the stop below.
"${user_prefix[@]}" "$build/tests/support/narvo-sim" --tcp "$address:$port" --image "$work/image.bin" \
    --moving-levels ${NARVO_SIM_LOG:+--log "$NARVO_SIM_LOG"} \
    --preset-name "1=Club Night" --preset-name "2=Rehearsal" >"$work/sim.out" 2>&1 &
sim_pid=$!
# A busy machine starts it slowly: up to the whole-program tests' wait limit (NARVO_E2E_WAIT_SECONDS).
until_ready=$((SECONDS + ${NARVO_E2E_WAIT_SECONDS:-60}))
while ((SECONDS < until_ready)); do
    grep -q '^ready' "$work/sim.out" 2>/dev/null && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
done
if ! grep -q '^ready' "$work/sim.out" 2>/dev/null; then
    echo "The simulated processor did not start:" >&2
    cat "$work/sim.out" >&2
    exit 1
fi
echo "Simulated processor at $address:$port (private network namespace)."

status=0
NARVO_SERIAL_PORTS='' as_user "$@" || status=$?
exit $status
