#!/usr/bin/env bash
# The receiver chosen in the window, on the test SDR module: a script chooses the SDR (Misc >
# Receiver...), which is remembered while the script's window stays on its receiver; a plain
# `velmora` then opens on the SDR, where an LO above the DDS clock is explained. The command line wins over the receiver
# remembered and leaves it as it was; a remembered SDR that is not there ends a script's run
# with status 2, saying so.
#   remembered_receiver_test.sh PROGRAM
set -euo pipefail
velmora=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work XDG_CONFIG_HOME=$work/config
conf=$work/config/velmora/velmora.conf
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

printf 'signal 7012500 -20\n' >narrow.scene
sdr="driver=velmorasim,speed=4,scene=$work/narrow.scene"
printf 'choose menuReceiver "soapy:%s"\nstart 1\n' "$sdr" >choose.script
"$velmora" --demo --headless --script choose.script >out.txt 2>err.txt ||
    fail "the script's window did not go on after the choice: $(cat err.txt)"
grep -qxF "receiver=soapy:$sdr" "$conf" || fail "not remembered: $(cat "$conf")"

cat >sdr.script <<'SCRIPT'
set Text2 "7,000,000"
click Command20
start 3
print Label19.caption
expect-match Label19.caption "7,012,5?? Hz  -2?.?? dB"
set Text2 "433,920,000"
click Command20
expect-message "The LO cannot go above the DDS clock of 125,000,000 Hz: 433,920,000 Hz was set to 125,000,000 Hz. To reach it, open DDSclock, enter a crystal frequency of at least 433,920,000 Hz, select x1 Multiplier and press Apply."
expect Text2.text "1.25E+08"
SCRIPT
"$velmora" --headless --script sdr.script >out.txt 2>err.txt ||
    fail "the remembered SDR: $(cat out.txt err.txt)"

# The simulated scene has no carrier at 7,012,500 Hz: the command line's receiver runs.
status=0
"$velmora" --demo --headless --script sdr.script >out.txt 2>err.txt || status=$?
[ "$status" = 1 ] && grep -qF "sdr.script:5: Label19.caption is" err.txt ||
    fail "--demo did not win: status $status, $(cat out.txt err.txt)"
grep -qxF "receiver=soapy:$sdr" "$conf" || fail "the command line was remembered: $(cat "$conf")"

printf 'receiver=soapy:driver=nowhere\n' >"$conf"
status=0
"$velmora" --headless --script sdr.script >out.txt 2>err.txt || status=$?
[ "$status" = 2 ] || fail "a remembered SDR not there: status $status, $(cat err.txt)"
grep -qF 'velmora: The receiver chosen last time, SDR driver=nowhere, does not open: no SoapySDR device matches "driver=nowhere"' err.txt ||
    fail "a remembered SDR not there says: $(cat err.txt)"
[ ! -s out.txt ] || fail "a remembered SDR not there went on: $(cat out.txt)"
echo "remembered receiver: all checks passed"
