#!/usr/bin/env bash
# Runs a command beside a simulated processor, inside a private network namespace made here: the
# editor's default address (192.168.1.100) sits on this namespace's loopback, narvo-sim serves a
# sample image there on the default port, and the command runs with no serial port
# (NARVO_SERIAL_PORTS empty), so the editor finds the simulated processor and nothing else.
# The simulator stops when the command ends. Nothing can leave the machine.
#   bash tools/simulated-run.sh BUILD_DIR COMMAND [ARGS...]
# Used by `bash tools/setup.sh run`; needs root (or another way to make a network namespace).
set -euo pipefail

readonly address=192.168.1.100 # the editor's default processor address
readonly port=9761

if [[ "${1:-}" != --inside ]]; then
    if (($# < 2)); then
        echo "usage: bash tools/simulated-run.sh BUILD_DIR COMMAND [ARGS...]" >&2
        exit 2
    fi
    if ! unshare -n true 2>/dev/null; then
        echo "Cannot make a private network namespace here (unshare -n needs root)." >&2
        echo "Run as root, or set NARVO_NETWORK=host to use the real network without the simulator." >&2
        exit 1
    fi
    exec unshare -n bash "${BASH_SOURCE[0]}" --inside "$@"
fi

build=$2
shift 2
work=$(mktemp -d /tmp/narvo-run.XXXXXX)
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

"$build/tests/support/narvo-sample-image" "$work/image.bin"
# Presets U01 and U02 hold the same setting, so the preset list has something in it too.
"$build/tests/support/narvo-sim" --tcp "$address:$port" --image "$work/image.bin" \
    --preset-name "1=Club Night" --preset-name "2=Rehearsal" >"$work/sim.out" 2>&1 &
sim_pid=$!
for ((i = 0; i < 50; i++)); do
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
NARVO_SERIAL_PORTS='' "$@" || status=$?
exit $status
