#!/usr/bin/env bash
# What `velmora sweep` and `velmora heatmap` tell a user, and the files they leave: the span as
# a person writes it, a count too large said to be so, no log file from a run that logged
# nothing (and an earlier file of that name kept), and a long log's picture of bounded height
# that says how it was drawn, read back by Python.
#   messages_test.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work XDG_CONFIG_HOME=$work/config
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$program" sweep --demo --range 1M:13M --count 1 --out span.csv 2>err.txt ||
    fail "the sweep failed: $(cat err.txt)"
grep -qxF "velmora sweep: the 12.2 MHz span (24,000 Hz a point); --span chooses another" err.txt ||
    fail "the span is told as: $(cat err.txt)"

status=0
"$program" sweep --demo --range 1M:2M --count 99999999999999999999999 2>err.txt || status=$?
[ "$status" = 2 ] && grep -qF "velmora sweep: --count 99999999999999999999999 is too large" err.txt ||
    fail "a huge --count: status $status, $(cat err.txt)"

# The sound input does not open: the run ends with status 1 before its first row.
printf '2026-12-16, 10:00:00, 1000000, 1001000, 1000.00, 1024, -50.00\n' >kept.csv
cp kept.csv before.csv
for out in new.csv kept.csv; do
    status=0
    timeout 120 "$program" sweep --audio-device velmora-no-such-device --range 1M:30M --count 1 \
        --out "$out" --png "$out.png" 2>err.txt || status=$?
    [ "$status" = 1 ] || fail "--out $out without a sound input: status $status, $(cat err.txt)"
    grep -q "Wave input device did not open!" err.txt || fail "no word of the input: $(cat err.txt)"
    [ ! -e "$out.png" ] || fail "a run that logged nothing left $out.png"
done
[ ! -e new.csv ] || fail "a run that logged nothing left new.csv ($(stat -c %s new.csv) bytes)"
cmp -s kept.csv before.csv || fail "a run that logged nothing changed kept.csv: $(cat kept.csv)"

# 100,000 passes of one row each: at most 2,000 lines, 50 passes to a line.
python3 - long.csv <<'PY'
import sys
with open(sys.argv[1], "w") as log:
    for i in range(100000):
        log.write("2026-12-16, %02d:%02d:%02d, 1000000, 1004000, 1000.00, 16, -50, -40, -30, -20\n"
                  % (i // 3600 % 24, i // 60 % 60, i % 60))
PY
"$program" heatmap long.csv long.png 2>err.txt || fail "velmora heatmap failed: $(cat err.txt)"
grep -qxF "velmora heatmap: the picture draws the log's 100,000 passes 50 to a line, each cell the highest level of its passes" err.txt ||
    fail "velmora heatmap says: $(cat err.txt)"
python3 - long.png <<'PY'
import struct, sys
head = open(sys.argv[1], "rb").read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", head
width, height = struct.unpack(">II", head[16:24])
assert height == 24 + 2000 + 40, (width, height)
print("long.png is", width, "x", height)
PY
echo "sweep and heatmap messages: all checks passed"
