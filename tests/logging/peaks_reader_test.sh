#!/usr/bin/env bash
# The peak table beside a log, read with Python's csv module as a script would: its header
# names the columns, each row of the log has its strongest carriers strongest first, each at
# its frequency.
set -eu
velmora=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'signal 7100000 -30\nsignal 7250000 -45\nsignal 7400000 -20\n' >"$dir/three.scene"
"$velmora" sweep --demo --scene "$dir/three.scene" --range 7M:7.5M --span 768k --count 2 \
    --out "$dir/band.csv" --peaks 3
python3 - "$dir/band.csv" "$dir/band.peaks.csv" <<'PY'
import csv, sys
log = list(csv.reader(open(sys.argv[1], newline=""), skipinitialspace=True))
peaks = list(csv.DictReader(open(sys.argv[2], newline="")))
assert list(peaks[0].keys()) == ["date", "time", "low_hz", "high_hz", "rank", "hz", "db"], peaks[0]
assert len(peaks) == 3 * len(log) == 6, (len(peaks), len(log))
for r, row in enumerate(log):
    mine = peaks[3 * r:3 * r + 3]
    assert all(p["date"] == row[0] and p["time"] == row[1] for p in mine), mine
    assert all((int(p["low_hz"]), int(p["high_hz"])) == (int(row[2]), int(row[3])) for p in mine)
    assert [int(p["rank"]) for p in mine] == [1, 2, 3], mine
    # Strongest first, each within a point (1500 Hz) of its carrier.
    for p, hz in zip(mine, (7400000, 7100000, 7250000)):
        assert abs(float(p["hz"]) - hz) <= 1500, (p, hz)
    levels = [float(p["db"]) for p in mine]
    assert levels == sorted(levels, reverse=True), levels
print("read", len(peaks), "peaks of", len(log), "rows")
PY

# At the receiver's own rate the peaks are a hop's: the hop that holds the carrier has it first.
printf 'signal 101000000 -30\n' >"$dir/one.scene"
XDG_CONFIG_HOME=$dir "$velmora" sweep --demo --scene "$dir/one.scene" --range 100M:103M --rbw 2k \
    --transforms 4 --count 1 --out "$dir/hops.csv" --peaks 2 2>/dev/null
python3 - "$dir/hops.peaks.csv" <<'PY'
import csv, sys
peaks = list(csv.DictReader(open(sys.argv[1], newline="")))
first = [p for p in peaks if p["rank"] == "1" and int(p["low_hz"]) <= 101000000 < int(p["high_hz"])]
assert len(first) == 1, peaks
assert abs(float(first[0]["hz"]) - 101000000) <= 1172, first
print("read", len(peaks), "peaks of the hops")
PY
