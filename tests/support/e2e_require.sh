# shellcheck shell=bash
# What a whole-program test checks before it enters its network namespace: that one can be made,
# and that the tools it names are installed. Either missing ends the test as skipped (77).
# Sets `e2e_unshare`, the command that makes the namespace: root makes it directly, another user
# inside a user namespace of their own (where they are root of nothing but their namespaces).
e2e_unshare=()
e2e_require() { # TOOL...
    if unshare -n true 2>/dev/null; then
        e2e_unshare=(unshare -n)
    elif unshare -rn true 2>/dev/null; then
        e2e_unshare=(unshare -rn)
    else
        echo "SKIP: cannot make a network namespace here (unshare -n and unshare -rn failed); this test needs one"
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
