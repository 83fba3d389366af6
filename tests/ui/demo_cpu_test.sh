#!/usr/bin/env bash
# scripts/demo-cpu measures and ends: nothing it started may outlive it. It runs in a process
# namespace of its own, so that the X servers of other programs on the machine are not seen.
# Without the rights to make one (not root), it is skipped.
set -euo pipefail
script=$1 velmora=$2
skip=77
if [ "${VELMORA_IN_NAMESPACE:-}" != 1 ]; then
    if [ "$(id -u)" -ne 0 ] || ! unshare --pid --fork --mount-proc true 2>/dev/null; then
        echo "skipped: making process namespaces needs root"
        exit $skip
    fi
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/setup installs it)"; exit 1; }
    exec env VELMORA_IN_NAMESPACE=1 unshare --pid --fork --mount-proc bash "$0" "$@"
fi

export HOME=$(mktemp -d) XDG_CONFIG_HOME=
trap 'rm -rf "$HOME"' EXIT
output=$("$script" 1 "$velmora")
echo "$output"
grep -q "velmora .*% of a core" <<<"$output"
# The wideband live view it measures with a script: the script must keep the window running.
output=$("$script" 1 "$velmora" "" "$(dirname "$script")/wideband-live.script")
echo "$output"
grep -q "velmora .*% of a core" <<<"$output"
left=$(pgrep -a -x Xvfb || true)
if [ -n "$left" ]; then
    echo "demo-cpu left its X server running: $left"
    exit 1
fi
