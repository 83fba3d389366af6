#!/usr/bin/env bash
# A log read the way plotting scripts read rtl_power's: Python's csv module, no header line.
set -eu
velmora=$1
out=$(mktemp --suffix=.csv)
trap 'rm -f "$out"' EXIT
"$velmora" sweep --demo --range 7M:7.5M --span 768k --count 2 --out "$out"
python3 - "$out" <<'PY'
import csv, datetime, sys
rows = list(csv.reader(open(sys.argv[1], newline=""), skipinitialspace=True))
assert len(rows) == 2, rows
for row in rows:
    datetime.datetime.strptime(row[0] + " " + row[1], "%Y-%m-%d %H:%M:%S")
    low, high, step, samples = int(row[2]), int(row[3]), float(row[4]), int(row[5])
    assert (low, high, step, samples) == (7000000, 7499500, 1500.0, 1024), row[:6]
    levels = [float(x) for x in row[6:]]
    assert len(levels) == round((high - low) / step), len(levels)
    assert all(-100 <= x <= 0 for x in levels), levels
print("read", len(rows), "rows")
PY

# A log at the receiver's own rate, one row a hop, read the same way: the rows' edges follow
# each other from 100 MHz in steps of the bins, a pass shares its time, and the heatmap takes it.
printf 'signal 101000000 -30\n' >"$out.scene"
config=$(mktemp -d)  # where the sweep keeps FFTW's wisdom
trap 'rm -rf "$out" "$out.scene" "$out.png" "$config"' EXIT
XDG_CONFIG_HOME=$config "$velmora" sweep --demo --scene "$out.scene" --range 100M:103M --rbw 2k --transforms 4 --count 2 \
    --out "$out" 2>/dev/null
python3 - "$out" <<'PY'
import csv, datetime, sys
rows = list(csv.reader(open(sys.argv[1], newline=""), skipinitialspace=True))
assert len(rows) == 8, len(rows)
for i, row in enumerate(rows):
    datetime.datetime.strptime(row[0] + " " + row[1], "%Y-%m-%d %H:%M:%S")
    low, high, step, samples = int(row[2]), int(row[3]), float(row[4]), int(row[5])
    assert (step, samples) == (1171.88, 4 * 2048), row[:6]
    assert low == (100000000 if i % 4 == 0 else int(rows[i - 1][3])), (i, row[:6])
    levels = [float(x) for x in row[6:]]
    assert len(levels) == round((high - low) / step), (len(levels), row[:6])
    assert row[:2] == rows[i // 4 * 4][:2], "one time a pass"
print("read", len(rows), "rows a hop")
PY
"$velmora" heatmap "$out" "$out.png"
[ "$(head -c 4 "$out.png" | tail -c 3)" = PNG ]
