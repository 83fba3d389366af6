#!/usr/bin/env bash
# The program's commands on the test SDR module: `velmora devices` lists it, arguments that
# match no device end with status 2 and say what was found, and `velmora sweep --soapy` logs
# 1-30 MHz with each carrier in its column.
set -euo pipefail
velmora=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config

list=$("$velmora" devices)
echo "$list"
grep -qxF "  Velmora simulated SDR" <<<"$list"
grep -qxF "    velmora --soapy driver=velmorasim,serial=sim0" <<<"$list"

for command in "" "sweep --range 1M:30M"; do
    status=0
    # shellcheck disable=SC2086
    "$velmora" $command --soapy driver=rtlsdr >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || { echo "velmora $command: status $status, not 2"; cat "$work/err"; exit 1; }
    grep -qF 'no SoapySDR device matches "driver=rtlsdr"; found:' "$work/err"
    grep -qF "  Velmora simulated SDR: --soapy driver=velmorasim,serial=sim0" "$work/err"
done

printf 'signal 5000000 -20\nsignal 17500000 -30\nsignal 27000000 -25\n' >"$work/bands.scene"
"$velmora" sweep --soapy "driver=velmorasim,speed=4,scene=$work/bands.scene" \
    --range 1M:30M --count 1 --out "$work/log.csv"
python3 - "$work/log.csv" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline=""), skipinitialspace=True))
carriers = {5000000: -20, 17500000: -30, 27000000: -25}
found = {}
for row in rows:
    low, step = int(row[2]), float(row[4])
    levels = [float(x) for x in row[6:]]
    for column, level in enumerate(levels):
        hz = low + column * step
        holds = [c for c in carriers if hz <= c < hz + step]
        if holds:
            found[holds[0]] = level
        elif level > -80:
            sys.exit("a carrier where there is none: %d Hz at %.1f dB" % (hz, level))
for hz, dbfs in carriers.items():
    assert hz in found, "no column holds %d Hz" % hz
    # The widest span shows a carrier up to about 4 dB low, as it does on the sound card.
    assert abs(found[hz] - dbfs) < 5, "%d Hz at %.1f dB, not about %d" % (hz, found[hz], dbfs)
print("carriers in their columns:", found)
PY
