#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts exactly the editor, its desktop entry, metadata,
# icons, udev rule, manual page, copyright and changelog in their places, each valid: the entry and
# the metadata pass the desktop's own checkers where they are installed (desktop-file-validate,
# appstreamcli), the entry names the installed program and icon, the metadata names the entry, the
# icons have their sizes, the manual page renders and tells the options and the environment. It
# holds whoever installed from the build before (`sudo cmake --install` leaves a list of root's in
# the build folder), and leaves the build's own install list alone. An install from a build that
# lacks a built file puts nothing in place; building the editor alone makes every such file. The
# README's removal, from the lists the install leaves, takes away every file and folder it made.
#   usage: install_check.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
prefix=$(mktemp -d /tmp/narvo-install.XXXXXX)
# An install of the one component writes its own list (install_manifest_Unspecified.txt), not the
# one of the user's last real install.
manifest=$build/install_manifest_Unspecified.txt
# Its lists of installed files and made folders too.
files_list=$build/installed-files_Unspecified.txt
folders_list=$build/installed-folders_Unspecified.txt
trap 'rm -rf "$prefix" "$prefix".*; rm -f "$manifest" "$files_list" "$folders_list"' EXIT
readonly id=com.narvo.Editor
sizes=(16 24 32 48 64 128 256)

fail() {
    echo "FAIL: $*"
    exit 1
}

install_into() { cmake --install "$build" --prefix "$prefix" --component Unspecified >"$prefix.log" 2>&1; }

# A build that lacks a file the install takes (here the manual page and the changelog, as a build
# of the editor alone once lacked them) installs nothing and says what is missing.
rm -f "$build"/doc/*.gz
! install_into || fail "an install from a build without its manual page went through"
grep -q 'Nothing was installed' "$prefix.log" && grep -q 'narvo-editor.1.gz' "$prefix.log" ||
    fail "an install from a build without its manual page did not say so: $(cat "$prefix.log")"
[ -z "$(find "$prefix" -mindepth 1 -print -quit)" ] ||
    fail "an install from a build without its manual page left files behind: $(cd "$prefix" && find . -not -type d)"

# Building the editor alone (what `bash tools/setup.sh run` builds of it) makes everything its
# install takes.
cmake --build "$build" --target narvo-editor >"$prefix.log" 2>&1 || { cat "$prefix.log"; fail "building the editor failed"; }
install_into || { cat "$prefix.log"; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

# Exactly these files: no test program, simulator or benchmark.
expected=(bin/narvo-editor lib/udev/rules.d/70-narvo.rules share/applications/$id.desktop
    share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml
    share/man/man1/narvo-editor.1.gz share/doc/narvo-editor/copyright share/doc/narvo-editor/changelog.gz)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
got=$(cd "$prefix" && find . -not -type d | sed 's|^\./||' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
[ "$got" = "$want" ] || fail "installed files differ (< installed, > expected):
$(diff <(echo "$got") <(echo "$want") || true)"

[ -x "$prefix/bin/narvo-editor" ] || fail "bin/narvo-editor is not executable"
# The installed program runs and tells its version without a display; only one that does not end
# reaches the limit, twice the whole-program tests' wait limit.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY timeout $((2 * ${NARVO_E2E_WAIT_SECONDS:-60})) "$prefix/bin/narvo-editor" --version)" = \
    "Narvo DSP Processor Editor V$version" ] || fail "the installed editor does not answer --version with V$version"

desktop=$prefix/share/applications/$id.desktop
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = narvo-editor ] || fail "the desktop entry runs '$(key Exec)', not narvo-editor"
[ "$(key Icon)" = "$id" ] || fail "the desktop entry's icon is '$(key Icon)', not $id"
[ "$(key Type)" = Application ] || fail "the desktop entry is no application"
# The editor's window class (its application name), the same in every version.
[ "$(key StartupWMClass)" = narvo-editor ] || fail "the desktop entry's window class is '$(key StartupWMClass)'"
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

# The manual page: compressed, rendering without a warning, with the options, the environment and
# the files.
page=$prefix/share/man/man1/narvo-editor.1.gz
gzip -t "$page" || fail "the manual page is not gzip-compressed"
if command -v man >/dev/null; then
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$prefix.err") || fail "man cannot show the page: $(cat "$prefix.err")"
    [ ! -s "$prefix.err" ] || fail "the manual page has faults: $(cat "$prefix.err")"
    rm -f "$prefix.err"
else
    text=$(zcat "$page")
    echo "note: man is not installed; the manual page was not rendered"
fi
for word in NAME SYNOPSIS --help --version NARVO_SERIAL_PORTS NARVO_NETWORK FILES 70-narvo.rules "$version" \
    /usr/lib/udev/rules.d /usr/local/lib/udev/rules.d; do
    grep -qF -- "$word" <<<"$text" || fail "the manual page does not mention $word"
done

# The copyright in Debian's machine-readable form; the changelog of this version.
copyright=$prefix/share/doc/narvo-editor/copyright
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -q '^Files: \*$' "$copyright" && grep -q '^License: ' "$copyright" || fail "the copyright file names no licence"
changelog=$prefix/share/doc/narvo-editor/changelog.gz
first=$(zcat "$changelog" | head -n 1)
[[ "$first" == "narvo-editor ($version) "* ]] || fail "the changelog does not start with version $version: $first"
if command -v dpkg-parsechangelog >/dev/null; then
    zcat "$changelog" >"$prefix.changelog"
    [ "$(dpkg-parsechangelog -l "$prefix.changelog" -S Version 2>&1)" = "$version" ] ||
        fail "dpkg-parsechangelog: $(dpkg-parsechangelog -l "$prefix.changelog" -S Version 2>&1)"
    rm -f "$prefix.changelog"
fi

# The README's removal takes away everything the install made, its folders too, and nothing that
# was there before: here one of the install's folders is there already, holding a file of another
# program's, and every other folder below the prefix is the install's own. Installed twice, as an
# update is: the second install makes no folder, and still the removal takes those of the first.
root=$prefix.removal
mkdir -p "$root/usr/local/share/applications"
echo other >"$root/usr/local/share/applications/other.desktop"
before=$(cd "$root" && find . | sort)
for round in 1 2; do
    cmake --install "$build" --prefix "$root/usr/local" --component Unspecified >"$prefix.log" 2>&1 ||
        { cat "$prefix.log"; fail "install $round into $root/usr/local failed"; }
done
rm -f "$prefix.log"
[ -s "$files_list" ] && [ -s "$folders_list" ] || fail "the install left no list of its files and folders"
[ "$(wc -l <"$files_list")" = "${#expected[@]}" ] || fail "the list of installed files is not the ${#expected[@]} files: $(cat "$files_list")"
while read -r d; do
    [ -d "$d" ] || fail "the folder list names $d, which is not a folder"
    [[ "$d" == "$root/usr/local/"* && "$d" != "$root/usr/local/share/applications" && "$d" != "$root/usr/local/share" ]] ||
        fail "the folder list names $d, which was there before the install"
done <"$folders_list"
xargs -d '\n' rm -f <"$files_list"
xargs -r -d '\n' rmdir --ignore-fail-on-non-empty <"$folders_list" || fail "rmdir of the listed folders failed"
after=$(cd "$root" && find . | sort)
[ "$after" = "$before" ] || fail "the removal left what the install made (< left, > before the install):
$(diff <(echo "$after") <(echo "$before") || true)"

echo "install: $(wc -l <<<"$got") files in their places, the desktop entry and the metadata valid; removed again"
