#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts exactly the editor, its desktop entry, metadata,
# icons and udev rule in their places, each valid: the entry and the metadata pass the desktop's
# own checkers where they are installed (desktop-file-validate, appstreamcli), the entry names the
# installed program and icon, the metadata names the entry, the icons have their sizes.
#   usage: install_check.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
prefix=$(mktemp -d /tmp/narvo-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
readonly id=com.narvo.Editor
sizes=(16 24 32 48 64 128 256)

fail() {
    echo "FAIL: $*"
    exit 1
}

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

# Exactly these files: no test program, simulator or benchmark.
expected=(bin/narvo-editor lib/udev/rules.d/70-narvo.rules share/applications/$id.desktop
    share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
got=$(cd "$prefix" && find . -not -type d | sed 's|^\./||' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
[ "$got" = "$want" ] || fail "installed files differ (< installed, > expected):
$(diff <(echo "$got") <(echo "$want") || true)"

[ -x "$prefix/bin/narvo-editor" ] || fail "bin/narvo-editor is not executable"
# The installed program runs and tells its version without a display.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$prefix/bin/narvo-editor" --version)" = \
    "Narvo DSP Processor Editor V$version" ] || fail "the installed editor does not answer --version with V$version"

desktop=$prefix/share/applications/$id.desktop
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = narvo-editor ] || fail "the desktop entry runs '$(key Exec)', not narvo-editor"
[ "$(key Icon)" = "$id" ] || fail "the desktop entry's icon is '$(key Icon)', not $id"
[ "$(key Type)" = Application ] || fail "the desktop entry is no application"
if command -v desktop-file-validate >/dev/null; then
    report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
    ! grep -qiE '(error|warning):' <<<"$report" || fail "desktop-file-validate: $report"
else
    echo "note: desktop-file-validate is not installed; the desktop entry was not validated"
fi

metainfo=$prefix/share/metainfo/$id.metainfo.xml
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not $version"
if command -v appstreamcli >/dev/null; then
    report=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
else
    echo "note: appstreamcli is not installed; the metadata was not validated"
fi

# A PNG's width and height are the first two words of its header chunk.
png_size() { od -An -tu1 -j 16 -N 8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in "${sizes[@]}"; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
    [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png"), not ${size}x${size}"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

# The desktop user at the machine's seat may open the processor's hidraw node.
rule='SUBSYSTEM=="hidraw", ATTRS{idVendor}=="0168", ATTRS{idProduct}=="0821", MODE="0660", TAG+="uaccess"'
[ "$(grep -v '^#' "$prefix/lib/udev/rules.d/70-narvo.rules" | grep -v '^$')" = "$rule" ] ||
    fail "the udev rule is not: $rule"

echo "install: $(wc -l <<<"$got") files in their places, the desktop entry and the metadata valid"
