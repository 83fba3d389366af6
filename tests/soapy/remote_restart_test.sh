#!/usr/bin/env bash
# SoapyRemote's own server (SoapySDRServer) killed while the program runs on it through
# driver=remote, and started again: the run stops with a message that names the SDR and its
# server, and the next Run, asked over the rigctl socket, runs passes on the server that came
# back (a new device, not the handle of the lost connection). Hamlib's rigctl and a plain
# socket are the clients.
#
# As remote_test.sh, in network, mount and process namespaces of its own: only a loopback
# interface, a private /run for its own system bus and Avahi daemon. Skipped when not root.
set -euo pipefail
velmora=$1 modules=$2
skip=77
remote_module=$(ls /usr/lib/*/SoapySDR/modules0.8/libremoteSupport.so 2>/dev/null | head -n 1)
[ -n "$remote_module" ] || { echo "SoapyRemote's client module is not installed"; exit 1; }
command -v rigctl >/dev/null || { echo "rigctl is not installed (libhamlib-utils)"; exit 1; }
if [ "${VELMORA_IN_NAMESPACE:-}" != 1 ]; then
    if [ "$(id -u)" -ne 0 ] || ! unshare --net --mount --pid --fork true 2>/dev/null; then
        echo "skipped: making network namespaces needs root"
        exit $skip
    fi
    exec env VELMORA_IN_NAMESPACE=1 unshare --net --mount --pid --fork --mount-proc \
        bash "$0" "$@"
fi

work=$(mktemp -d)
pids=()
server_pid=""
stop() {
    for pid in "$server_pid" "${pids[@]}"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop EXIT

ip link set lo up
mount -t tmpfs tmpfs /run
mkdir -p /run/dbus
pids+=("$(dbus-daemon --system --fork --print-pid)")
avahi-daemon --no-chroot -D
pids+=("$(cat /run/avahi-daemon/pid)")

sdr_port=55132 rig_port=45320
printf 'signal 7012500 -20\n' >"$work/world.scene"
start_server() {
    : >"$work/server.log"
    SOAPY_SDR_ROOT=$work/none SOAPY_SDR_PLUGIN_PATH=$modules \
        SoapySDRServer --bind="127.0.0.1:$sdr_port" >"$work/server.log" 2>&1 &
    server_pid=$!
    # It serves once it has said so, after it has registered with Avahi.
    for _ in $(seq 200); do
        grep -q "Press Ctrl+C" "$work/server.log" && return
        sleep 0.1
    done
    echo "SoapySDRServer did not start:"
    cat "$work/server.log"
    exit 1
}
fail() {
    echo "$1"
    echo "--- velmora said:"
    cat "$work/velmora.log"
    exit 1
}

start_server
export HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen
SOAPY_SDR_ROOT=$work/none SOAPY_SDR_PLUGIN_PATH=$remote_module \
    "$velmora" --headless --remote "$rig_port" \
    --soapy "driver=remote,remote=127.0.0.1:$sdr_port,remote:driver=velmorasim,remote:scene=$work/world.scene" \
    >"$work/velmora.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
    grep -q "serving rigctl clients" "$work/velmora.log" && break
    sleep 0.1
done
grep -q "serving rigctl clients" "$work/velmora.log" || fail "velmora did not serve"

exec 3<>"/dev/tcp/127.0.0.1/$rig_port"
ask() {
    local answer
    printf '%s\n' "$1" >&3
    IFS= read -r -t 10 answer <&3 || answer="<no answer>"
    printf '%s\n' "$answer"
}
# The position of the trace's highest point, 0 to 511.
peak() {
    ask '\velmora_get_trace' | tr ' ' '\n' | awk 'NR == 1 || $1 > best { best = $1; at = NR - 1 } END { print at }'
}
wait_for_run() {
    for _ in $(seq 100); do
        [ "$(ask '\velmora_get_run')" = "$1" ] && return
        sleep 0.1
    done
    fail "\\velmora_get_run did not become $1"
}

[ "$(rigctl -m 2 -r "127.0.0.1:$rig_port" F 7000000 f)" = 7000000 ] || fail "rigctl did not tune"
[ "$(ask '\velmora_set_run 1')" = "RPRT 0" ] || fail "Run was refused"
wait_for_run 1
sleep 2
before=$(peak)

# The server goes away mid-run: the run stops and says which SDR and server.
{
    kill -9 "$server_pid"
    wait "$server_pid" || true
} 2>/dev/null
server_pid=""
wait_for_run 0
stopped=$(grep "The run was stopped" "$work/velmora.log" || true)
[ -n "$stopped" ] || fail "no message said the run was stopped"
grep -q "on the SoapyRemote server 127.0.0.1:$sdr_port" <<<"$stopped" ||
    fail "the message does not name the SDR's server: $stopped"
grep -q "The sound input" <<<"$stopped" && fail "the message names the sound input: $stopped"

# Back, five seconds later: the first Run makes passes on it, at the new LO.
sleep 5
start_server
said_before=$(stat -c %s "$work/velmora.log")
[ "$(rigctl -m 2 -r "127.0.0.1:$rig_port" F 7005000 f)" = 7005000 ] || fail "rigctl did not tune"
[ "$(ask '\velmora_set_run 1')" = "RPRT 0" ] || fail "Run was refused after the restart"
sleep 3
[ "$(ask '\velmora_get_run')" = 1 ] || fail "Run is not running after the restart"
tail -c +$((said_before + 1)) "$work/velmora.log" | grep -q "did not open" &&
    fail "the input did not open after the restart"
after=$(peak)
# 5000 Hz lower in the trace: 512 points over 24000 Hz.
shift=$((before - after))
[ "$shift" -ge 100 ] && [ "$shift" -le 113 ] ||
    fail "no new trace after the restart: the peak moved from $before to $after"
ask '\velmora_set_run 0' >/dev/null
echo "the peak moved from point $before to $after; the run was stopped with: $stopped"
