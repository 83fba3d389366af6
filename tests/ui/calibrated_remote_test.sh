#!/usr/bin/env bash
# A calibration made in the window on the simulated receiver: the rigctl server's measurement
# commands answer in dBm from then on, velmora.conf keeps it, and the next run's window reads
# dBm at once.
#   calibrated_remote_test.sh PROGRAM
set -euo pipefail
velmora=$1
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
export HOME=$work XDG_CONFIG_HOME=$work/config
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

printf 'signal 7018750 -25\n' >tone.scene
cat >calibrate.script <<'SCRIPT'
set Text2 "7,000,000"
click Command20
click Option6
start 3
click btnStop
click cmdMarkerPeak
calibrate -10
wait 20s
SCRIPT
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$velmora" --demo --scene tone.scene --headless --remote "127.0.0.1:$port" \
    --script calibrate.script >out.txt 2>err.txt &
server=$!

python3 - "$port" <<'PY' || fail "the server: $(cat out.txt err.txt)"
import socket, sys, time

def ask(command):
    with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=5) as s:
        s.sendall(command.encode() + b"\n")
        answer = b""
        while not answer.endswith(b"\n"):
            answer += s.recv(4096)
        return answer.decode().strip()

deadline = time.monotonic() + 15
unit = None
while time.monotonic() < deadline:
    try:
        unit = ask("\\velmora_get_unit")
        if unit == "dBm":
            break
    except OSError:
        pass
    time.sleep(0.2)
assert unit == "dBm", unit
power = float(ask("\\velmora_get_channel_power 7018000 7019500"))
assert abs(power + 10) < 0.3, power
print("calibrated: channel power", power, "dBm")
PY
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
server=
grep -q '^calibration.simulated=-\?[0-9]' "$XDG_CONFIG_HOME/velmora/velmora.conf" ||
    fail "not kept: $(cat "$XDG_CONFIG_HOME/velmora/velmora.conf")"

cat >again.script <<'SCRIPT'
set Text2 "7,000,000"
click Command20
click Option6
start 3
expect-match Label19.caption "7,018,750 Hz  -10.0? dBm"
click menuClearCalibration
start 3
expect-match Label19.caption "7,018,750 Hz  -2?.?? dB"
SCRIPT
"$velmora" --demo --scene tone.scene --headless --script again.script >out.txt 2>err.txt ||
    fail "the kept calibration: $(cat out.txt err.txt)"
grep -qx 'calibration.simulated=' "$XDG_CONFIG_HOME/velmora/velmora.conf" ||
    fail "not cleared: $(cat "$XDG_CONFIG_HOME/velmora/velmora.conf")"
echo "kept and cleared"
