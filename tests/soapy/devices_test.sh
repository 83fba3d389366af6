#!/usr/bin/env bash
# `velmora devices` without an SDR: no SoapySDR module at all, or modules that find no device,
# told apart. SoapyRemote's client module (the real one) is the module, and with no Avahi
# daemon it logs "[ERROR] avahi_client_new() failed" as on a desktop without mDNS: the
# program shows SoapySDR's log only with --verbose.
#
# So that its search for servers leaves nothing on the network and no system bus is found, the
# test runs in network and mount namespaces of its own (only a loopback, a private /run).
# Without the rights to make them (not root), it is skipped.
#   devices_test.sh PROGRAM
set -euo pipefail
velmora=$1
skip=77
remote_module=$(ls /usr/lib/*/SoapySDR/modules0.8/libremoteSupport.so 2>/dev/null | head -n 1)
[ -n "$remote_module" ] || { echo "SoapyRemote's client module is not installed"; exit 1; }
if [ "${VELMORA_IN_NAMESPACE:-}" != 1 ]; then
    if [ "$(id -u)" -ne 0 ] || ! unshare --net --mount --fork true 2>/dev/null; then
        echo "skipped: making network namespaces needs root"
        exit $skip
    fi
    exec env VELMORA_IN_NAMESPACE=1 unshare --net --mount --fork bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
mount -t tmpfs tmpfs /run
export HOME=$work XDG_CONFIG_HOME=$work/config SOAPY_SDR_ROOT=$work/no-root
mkdir "$work/no-modules" "$work/remote"
ln -s "$remote_module" "$work/remote/"

SOAPY_SDR_PLUGIN_PATH=$work/no-modules "$velmora" devices >"$work/out" 2>"$work/err" ||
    fail "velmora devices failed: $(cat "$work/err")"
grep -qF "  none found: no SoapySDR module is installed" "$work/out" ||
    fail "without modules: $(cat "$work/out")"

export SOAPY_SDR_PLUGIN_PATH=$work/remote
"$velmora" devices >"$work/out" 2>"$work/err" || fail "velmora devices failed: $(cat "$work/err")"
grep -qF "  none found: the installed SoapySDR modules (remote) found no device attached" \
    "$work/out" || fail "with the remote module: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "SoapySDR's log reached the terminal: $(cat "$work/err")"
"$velmora" devices --verbose >"$work/out" 2>"$work/err" || fail "velmora devices --verbose failed"
grep -qF "avahi_client_new() failed" "$work/err" || fail "--verbose hid SoapySDR's log: $(cat "$work/err")"

# The window and the band log that look for an SDR say only what the program has to say.
for command in "" "sweep --range 1M:30M"; do
    status=0
    # shellcheck disable=SC2086
    "$velmora" $command --soapy driver=rtlsdr >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "velmora $command: status $status, not 2"
    [ "$(grep -c . "$work/err")" = 1 ] && grep -q "^velmora.*: no SoapySDR device matches" "$work/err" ||
        fail "velmora $command --soapy says: $(cat "$work/err")"
done
echo "devices without an SDR: all checks passed"
