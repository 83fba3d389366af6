#!/usr/bin/env bash
# A spectrum file saved by the window, read by Python's csv module as docs/spectrum-files.md
# shows: the header with the span's code, then 512 rows of MHz, dB and 0, one step apart.
#   python_reader_test.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work XDG_CONFIG_HOME=$work/config
printf 'signal 7018750 -20\n' >tone.scene
cat >save.script <<'SCRIPT'
set Text2 "7,000,000"
click Command20
click Option8
start 10
choose menuSaveFile trace.csv
SCRIPT
"$program" --demo --scene tone.scene --headless --script save.script >out.txt 2>err.txt ||
    { cat out.txt err.txt >&2; exit 1; }
python3 - trace.csv <<'PY'
import csv, sys
raw = open(sys.argv[1], "rb").read()
assert raw.count(b"\r\n") == 514 and raw.count(b"\n") == 514, "lines do not all end with CR LF"
rows = list(csv.reader(open(sys.argv[1], newline="")))
assert rows[0] == ["Zplots GeneratedData"], rows[0]
assert rows[1][:3] == ["Freq(MHz)", "Rs", "Xs"] and int(rows[1][3]) == 8, rows[1]
points = [(float(mhz), float(db)) for mhz, db, zero in rows[2:514] if zero == "0"]
assert len(rows) == 514 and len(points) == 512, len(points)
step = 187.5e-6  # the 96 KHz span's, in MHz
for n, (mhz, db) in enumerate(points):
    # Seven significant digits: each row is its point, within half a step.
    assert abs(mhz - (points[0][0] + n * step)) < step / 2, (n, mhz)
    assert -100 <= db <= 0, (n, db)
peak = max(points, key=lambda p: p[1])
assert abs(peak[0] - 7.01875) < 2 * step and abs(peak[1] + 20) < 3, peak
print("read", len(points), "points; the carrier at", peak)
PY
