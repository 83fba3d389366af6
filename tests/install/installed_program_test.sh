#!/usr/bin/env bash
# Installs a build into a temporary DESTDIR with the prefix /usr and runs the installed program
# there, headless on the simulated receiver: it must find its controls from its own folder, keep
# SAinit in the user's configuration folder and write nothing into the prefix. The desktop
# entry, the AppStream metadata and the manual page are checked by their own tools.
#   installed_program_test.sh BUILD_FOLDER VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log"
prefix=$work/root/usr

for file in bin/velmora lib/velmora/libUSB.so lib/velmora/libCorvane.so lib/velmora/libNimbrel.so \
    lib/velmora/libvelmora_sim.so lib/velmora/libvelmora_receiver.so \
    lib/velmora/libvelmora_hid_registry.so \
    share/man/man1/velmora.1.gz lib/udev/rules.d/70-velmora-usb-board.rules \
    share/doc/velmora/README.md share/doc/velmora/copyright share/doc/velmora/changelog.gz \
    share/doc/velmora/docs/controls.md; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
desktop=$(echo "$prefix"/share/applications/*.desktop)
metainfo=$(echo "$prefix"/share/metainfo/*.metainfo.xml)
app_id=$(basename "$desktop" .desktop)
[ -f "$desktop" ] && [ -f "$metainfo" ] || fail "no desktop entry or no AppStream metadata"
[ "$(basename "$metainfo" .metainfo.xml)" = "$app_id" ] || fail "$metainfo is not $app_id's"
for icon in scalable/apps/$app_id.svg {16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$app_id.png; do
    [ -f "$prefix/share/icons/hicolor/$icon" ] || fail "icon $icon is not installed"
done

# The board is opened to the user of the active local session, never to every account.
rule=$prefix/lib/udev/rules.d/70-velmora-usb-board.rules
grep -q 'TAG+="uaccess"' "$rule" || fail "the udev rule does not tag the board for uaccess"
! grep -qE 'MODE=|GROUP=' "$rule" || fail "the udev rule changes the node's mode or group"

# Linked to the installed libraries, not to those of the build.
runpath=$(readelf -d "$prefix/bin/velmora" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = '$ORIGIN/../lib/velmora' ] || fail "bin/velmora has the RUNPATH '$runpath'"
! ldd "$prefix/bin/velmora" | grep -q "not found" || fail "bin/velmora misses a library"

desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
appstreamcli validate --no-net --explain "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli refuses $metainfo"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not $version"

# The manual page: free of groff's warnings, and naming every option that --help names.
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/man1/velmora.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "groff warns about the manual page: $man_warnings"
man_text=$(gzip -dc "$prefix/share/man/man1/velmora.1.gz" | sed 's/\\-/-/g; s/\\f[BIPR]//g')
grep -q "\"velmora $version\"" <<<"$man_text" || fail "the manual page is not of version $version"

cd "$work"
mkdir home run
export HOME=$work/home XDG_CONFIG_HOME=$work/config
before=$(find "$work/root" -printf '%p %s %T@\n' | sort)
program=$prefix/bin/velmora

"$program" --version | grep -qx "velmora $version" || fail "--version does not say $version"
for command in "" sweep heatmap; do
    help=$("$program" $command --help) || fail "velmora $command --help failed"
    for option in $(grep -oE '(^|[][ |,])--?[a-zA-Z][a-zA-Z-]*' <<<"$help" | grep -oE -- '--?[a-zA-Z-]+' | sort -u); do
        grep -qe "$option" <<<"$man_text" || fail "the manual page does not name $option of velmora $command"
    done
done

# The guides that --help names are there for the installed program, wherever it is run from.
for command in "" sweep; do
    guides=$("$program" $command --help | grep -oE '[^ (]+\.md')
    [ -n "$guides" ] || fail "velmora $command --help names no guide"
    for guide in $guides; do
        [ -f "$guide" ] || fail "velmora $command --help names $guide, which is not there"
    done
done

# The window headless on the simulated receiver, from a folder outside the build.
cd run
cat >check.script <<'SCRIPT'
set Text2 "7,000,000"
click Option8
start 10
expect-match Label19.caption "7,0??,??? Hz  -*"
click Command11
save-png window window.png
SCRIPT
"$program" --demo --headless --script check.script >"$work/window.log" 2>&1 ||
    { cat "$work/window.log" >&2; fail "the installed program failed its script"; }
[ "$(head -c 8 window.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "window.png is not a PNG picture"
[ -f "$XDG_CONFIG_HOME/velmora/SAinit" ] || fail "SaveParams did not write \$XDG_CONFIG_HOME/velmora/SAinit"

# A band log and its heatmap, which load the controls on their own way.
"$program" sweep --demo --range 1M:8M --count 1 --out band.csv --png band.png 2>"$work/sweep.log" ||
    { cat "$work/sweep.log" >&2; fail "the installed velmora sweep failed"; }
"$program" heatmap band.csv heatmap.png || fail "the installed velmora heatmap failed"
[ -s band.csv ] && [ -s band.png ] && [ -s heatmap.png ] || fail "the log or a heatmap is missing"

after=$(find "$work/root" -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the program wrote into its prefix: $(diff <(echo "$before") <(echo "$after"))"
echo "installed program: all checks passed"
