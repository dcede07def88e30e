# shellcheck shell=bash
# What a whole-program test checks before it enters its network namespace: that one can be made,
# and that the tools it names are installed. Either missing ends the test as skipped (77).
e2e_require() { # TOOL...
    if ! unshare -n true 2>/dev/null; then
        echo "SKIP: cannot make a network namespace here (unshare -n failed); this test needs one"
        exit 77
    fi
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (bash tools/setup.sh test installs it)"
            exit 77
        fi
    done
}
