#!/usr/bin/env bash
# The command line of the program as a user meets it: --help and --version for the window and
# every command, an unknown option as a usage error (status 2), and the libraries' own chatter
# kept off the terminal unless --verbose asks for it.
#   command_line_test.sh PROGRAM VERSION
set -euo pipefail
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A plain `velmora` opens on the receiver the user chose last: the test has a settings folder of
# its own, with nothing remembered.
export XDG_CONFIG_HOME=$work/config
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for command in "" sweep heatmap; do
    for help in -h --help; do
        out=$("$program" $command $help) || fail "velmora $command $help failed"
        [[ $out == "usage: velmora${command:+ $command}"* ]] || fail "velmora $command $help: $out"
        grep -q -- "--verbose" <<<"$out" || fail "velmora $command $help omits the common options"
    done
done
"$program" --help | grep -q "^  sweep " || fail "velmora --help does not list the sweep command"
for version_option in -V --version "sweep --version"; do
    first=$("$program" $version_option | head -n 1)
    [ "$first" = "velmora $version" ] || fail "velmora $version_option says '$first'"
done

for line in "--bogus" "sweep --range 1M:2M --bogus" "heatmap --bogus a.csv b.png"; do
    status=0
    "$program" $line >out.txt 2>err.txt || status=$?
    [ "$status" = 2 ] || fail "velmora $line: status $status, not 2"
    grep -q "unknown option --bogus" err.txt || fail "velmora $line says: $(cat err.txt)"
done

# An option where a value belongs is not taken for the value.
status=0
"$program" --scene --demo >out.txt 2>err.txt || status=$?
[ "$status" = 2 ] && grep -q -- "--scene needs a file name" err.txt ||
    fail "velmora --scene --demo: status $status, $(cat err.txt)"

# Without a board the demo script would only fail: the program says what is missing and ends.
if [ -z "$(ls /dev/hidraw* 2>/dev/null)" ]; then
    status=0
    "$program" --headless >out.txt 2>err.txt || status=$?
    [ "$status" = 1 ] || fail "velmora --headless without a board: status $status"
    grep -q "no receiver board is connected" err.txt || fail "velmora --headless says: $(cat err.txt)"
    [ ! -s out.txt ] || fail "velmora --headless without a board went on: $(cat out.txt)"
fi

# Asked for with a display, the offscreen window says why it is offscreen.
DISPLAY=:velmora-test "$program" --demo --headless >out.txt 2>err.txt || fail "--demo --headless failed"
grep -q "^velmora: --headless: " out.txt || fail "velmora --demo --headless says: $(head -n 1 out.txt)"

# Qt's offscreen platform says "This plugin does not support propagateSizeHints()" when the
# window shows; only --verbose lets it through, and the program's own output stays.
echo "start 2" >two.script
"$program" --demo --headless --script two.script >out.txt 2>err.txt || fail "the script failed"
! grep -q "propagateSizeHints" err.txt || fail "Qt's chatter reached the terminal: $(cat err.txt)"
"$program" --demo --headless --script two.script --verbose >out.txt 2>err.txt ||
    fail "the script failed with --verbose"
grep -q "propagateSizeHints" err.txt || fail "--verbose hid Qt's messages: $(cat err.txt)"

# On a machine without a sound card ALSA explains its failure in lines of its own; the program
# says in its own words that the input did not open.
status=0
timeout 120 "$program" sweep --range 1M:2M --count 1 --out band.csv 2>err.txt || status=$?
if [ "$status" = 1 ]; then
    grep -q "Wave input device did not open!" err.txt || fail "no message of the program: $(cat err.txt)"
    ! grep -q "^ALSA lib" err.txt || fail "ALSA's chatter reached the terminal: $(cat err.txt)"
    timeout 120 "$program" sweep --range 1M:2M --count 1 --out band.csv --verbose 2>err.txt || true
    grep -q "Wave input device did not open!" err.txt || fail "no message with --verbose"
fi
echo "command line: all checks passed"
