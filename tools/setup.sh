#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine (run as root):
#   bash tools/setup.sh run    install what is missing, build, start the editor
#   bash tools/setup.sh test   install what is missing, build, run every test
set -euo pipefail

mode=${1:-}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-serialport-dev libhidapi-dev
    xvfb xauth fonts-wqy-microhei iproute2 util-linux
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# configure DIR [cmake args...]
configure() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
}

# Runs a command in a fresh network namespace with only loopback up, so nothing the program or a
# test does can reach another machine. Falls back to the plain command where namespaces are
# unavailable (e.g. inside an unprivileged container), saying so.
isolated() {
    if unshare -n true 2>/dev/null; then
        unshare -n bash -c 'ip link set lo up && exec "$@"' isolated "$@"
    else
        echo "note: network namespaces unavailable; running without isolation" >&2
        "$@"
    fi
}

case "$mode" in
run)
    install_missing
    configure "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$root/build" --target narvo-editor -j "$jobs"
    exe="$root/build/src/app/narvo-editor"
    # Real processors on the network are reached with NARVO_NETWORK=host; by default the editor
    # runs in a private network namespace (serial and USB work there too).
    launch=(isolated)
    [ "${NARVO_NETWORK:-}" = host ] && launch=()
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        "${launch[@]}" xvfb-run -a -s "-screen 0 1400x900x24" "$exe"
    else
        "${launch[@]}" "$exe"
    fi
    ;;
test)
    install_missing
    configure "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$root/build" -j "$jobs"
    cd "$root/build"
    isolated ctest --output-on-failure -j "$jobs" --timeout 300
    ;;
*)
    echo "usage: bash tools/setup.sh run|test" >&2
    exit 2
    ;;
esac
