#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine, run as yourself (root works too):
#   bash tools/setup.sh run    install what is missing, build, start the editor
#   bash tools/setup.sh test   install what is missing, build, run every test
#   bash tools/setup.sh test -R REGEX   ... run only the tests whose names match (any ctest options)
# Only installing packages needs root: a user other than root is asked through sudo, and only
# when a package is missing.
set -euo pipefail

mode=${1:-}
shift || true
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-translations-l10n libhidapi-dev librsvg2-bin
    xvfb xauth fonts-wqy-microhei iproute2 util-linux xdotool imagemagick openbox x11-utils
    desktop-file-utils appstream dpkg-dev file
)

# Runs a command as root: directly when this is root, else through sudo.
as_root() {
    if ((EUID == 0)); then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "Installing packages needs root, and sudo is not installed: run this as root once," >&2
        echo "or install these packages: ${missing[*]}" >&2
        exit 1
    fi
}

install_missing() {
    missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        ((EUID == 0)) || echo "(as root, through sudo)"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# configure DIR [cmake args...]
configure() {
    local dir=$1
    shift
    # A build holding anything of another user's (an earlier run as root in an older checkout)
    # would stop the build half-way with "Permission denied": say so plainly before starting. The
    # lists an install leaves (`sudo cmake --install` from this build) are no such thing: the build
    # never writes them, and the next install replaces them.
    if ((EUID != 0)) && [ -e "$dir" ]; then
        local foreign
        foreign=$(find "$dir" \( -path "$dir/install_manifest*.txt" -o -path "$dir/installed-*.txt" \) -prune \
            -o \( ! -readable -o ! -writable \) -print -quit 2>&1) || true
        if [ -n "$foreign" ]; then
            echo "$dir holds files that are not yours (an earlier run as root?), such as" >&2
            echo "  ${foreign%%$'\n'*}" >&2
            echo "Remove the folder (sudo rm -rf $dir) and run this again." >&2
            exit 1
        fi
    fi
    # A unity build: sources of one target are compiled a few at a time in one unit. Each source
    # spends most of its compile time parsing the same Qt and GoogleTest headers, so the build
    # takes less than half the time. (A plain build, without these two options, works as well.)
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 "$@" >/dev/null
}

# Root building in a checkout of another user's gives what it made in the build back to the
# checkout's owner, so that the owner's next run can build and test there again.
give_build_back() {
    local owner
    owner=$(stat -c %u:%g "$root")
    if ((EUID == 0)) && [ "${owner%%:*}" != 0 ] && [ -d "$root/build" ]; then
        chown -R --from=0 "$owner" "$root/build"
    fi
}

# Runs a command in a fresh network namespace with only loopback up, so nothing the program or a
# test does can reach another machine. A user other than root makes it inside a user namespace of
# their own. Falls back to the plain command where neither is allowed (e.g. inside an
# unprivileged container), saying so.
isolated() {
    if ((EUID == 0)) && unshare -n true 2>/dev/null; then
        unshare -n bash -c 'ip link set lo up && exec "$@"' isolated "$@"
    elif ((EUID != 0)) && unshare -rn true 2>/dev/null; then
        unshare -rn bash -c 'ip link set lo up && exec "$@"' isolated "$@"
    else
        echo "note: network namespaces unavailable; running without isolation" >&2
        "$@"
    fi
}

case "$mode" in
run)
    install_missing
    trap give_build_back EXIT
    configure "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exe="$root/build/src/app/narvo-editor"
    if [ "${NARVO_NETWORK:-}" = host ]; then
        cmake --build "$root/build" --target narvo-editor -j "$jobs"
    else
        cmake --build "$root/build" --target narvo-editor narvo-sim narvo-sample-image -j "$jobs"
    fi
    give_build_back
    cat <<EOF
The editor is built: $exe
To install it with its menu entry, icon and USB rule (see the README):
  sudo cmake --install $root/build
or as a Debian package:
  (cd $root/build && cpack -G DEB) && sudo apt-get install $root/build/narvo-editor_*.deb
EOF
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        cat >&2 <<'EOF'
The editor needs a display, and this session has none (DISPLAY and WAYLAND_DISPLAY are
empty). To look at it:
  - run this command again from a desktop session on this machine, or over `ssh -X` with
    NARVO_NETWORK=host (a forwarded display is reached over TCP, which the private network
    namespace cannot reach);
  - or take a picture of it without a display: bash tools/screenshot.sh shot.png
EOF
        exit 1
    fi
    if [ "${NARVO_NETWORK:-}" = host ]; then
        # The real network, and the serial ports and USB devices the editor finds.
        exec "$exe"
    fi
    if [ -z "${WAYLAND_DISPLAY:-}" ] && [[ "${DISPLAY%%:*}" != "" && "${DISPLAY%%:*}" != unix ]]; then
        echo "DISPLAY=$DISPLAY is reached over TCP, which the private network namespace cannot reach." >&2
        echo "Use a local display, or NARVO_NETWORK=host (the real network, no simulator)." >&2
        exit 1
    fi
    # A private network namespace (only loopback) in which a simulated processor answers at the
    # editor's default address; no serial port. The simulator stops when the editor ends.
    exec bash "$root/tools/simulated-run.sh" "$root/build" "$exe"
    ;;
test)
    install_missing
    trap give_build_back EXIT
    configure "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$root/build" -j "$jobs"
    cd "$root/build"
    # Every test carries its own, generous time limit (NARVO_TEST_TIMEOUT). Most tests spend their
    # time waiting for timers and a simulated processor: two at a time per core keep the cores busy.
    isolated ctest --output-on-failure -j "$((2 * jobs))" "$@"
    ;;
*)
    echo "usage: bash tools/setup.sh run | test [ctest options, e.g. -R REGEX]" >&2
    exit 2
    ;;
esac
