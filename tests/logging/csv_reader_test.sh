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
