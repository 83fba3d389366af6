#!/usr/bin/env bash
# One narrow span over the network: SoapyRemote's own server (SoapySDRServer) serves the test
# SDR module on 127.0.0.1 and the program reaches it with driver=remote.
#
# The server announces itself with SSDP and, through Avahi, with mDNS. So that nothing leaves
# the machine, the test runs in network, mount and process namespaces of its own: only a
# loopback interface, a private /run for its own system bus and Avahi daemon, and every process
# it started ends with it. Without the rights to make them (not root), it is skipped.
set -euo pipefail
velmora=$1 modules=$2 script=$3
skip=77
remote_module=$(ls /usr/lib/*/SoapySDR/modules0.8/libremoteSupport.so 2>/dev/null | head -n 1)
[ -n "$remote_module" ] || { echo "SoapyRemote's client module is not installed"; exit 1; }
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
stop() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap stop EXIT

ip link set lo up
mount -t tmpfs tmpfs /run
mkdir -p /run/dbus
pids+=("$(dbus-daemon --system --fork --print-pid)")
avahi-daemon --no-chroot -D
pids+=("$(cat /run/avahi-daemon/pid)")

port=55132
printf 'signal 7012500 -20\n' >"$work/world.scene"
SOAPY_SDR_ROOT=$work/none SOAPY_SDR_PLUGIN_PATH=$modules \
    SoapySDRServer --bind="127.0.0.1:$port" >"$work/server.log" 2>&1 &
pids+=($!)
# It serves once it has said so, after it has registered with Avahi.
for _ in $(seq 200); do
    grep -q "Press Ctrl+C" "$work/server.log" && break
    sleep 0.1
done

export HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen
status=0
SOAPY_SDR_ROOT=$work/none SOAPY_SDR_PLUGIN_PATH=$remote_module \
    "$velmora" --headless --script "$script" \
    --soapy "driver=remote,remote=127.0.0.1:$port,remote:driver=velmorasim,remote:scene=$work/world.scene" ||
    status=$?
if [ "$status" -ne 0 ]; then
    echo "velmora ended with status $status; the server said:"
    cat "$work/server.log"
    exit 1
fi
