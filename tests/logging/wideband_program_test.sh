#!/usr/bin/env bash
# `velmora sweep --rbw` as a user runs it: a recorded log replayed to the same file, Ctrl-C and
# a receiver lost in the middle of a pass leaving whole rows only (and whole hops in the
# recording), and what it tells a user who asks for what cannot be done.
#   wideband_program_test.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work XDG_CONFIG_HOME=$work/config
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# The status of the program, its error stream in err.txt.
# A sweep that does not end by itself fails the check in two minutes, not at the test's limit.
run() {
    timeout 120 "$program" "$@" 2>err.txt
}
# Whether every line of a log is a whole row: its levels as many as its edges and step say.
whole_rows() {
    [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ] &&
        awk -F', ' '{ if (NF - 6 != int(($4 - $3) / $5 + 0.5)) bad = 1 } END { exit bad }' "$1"
}
printf 'signal 100300000 -30\nsignal 102600000 -40\n' >band.scene
band=(sweep --range 100M:103M --rbw 2k)
sweep=("${band[@]}" --transforms 8)

# Recorded and replayed: the same file, times and all, and the replay ends where the recording does.
run "${sweep[@]}" --demo --scene band.scene --count 3 --record hops --out live.csv ||
    fail "the recorded sweep: $(cat err.txt)"
grep -qF "velmora sweep: RBW 1757.81 Hz (Hann, 2048-point transforms, bins of 1171.88 Hz), 4 hops" err.txt ||
    fail "the plan is told as: $(cat err.txt)"
run "${sweep[@]}" --replay hops --out replayed.csv || fail "the replay: $(cat err.txt)"
cmp live.csv replayed.csv || fail "the replay logged other rows"
grep -qF "the recording ends" err.txt || fail "the replay's end is told as: $(cat err.txt)"

# Ctrl-C in the middle of a long sweep that records: status 0, whole rows, and a recording of
# whole hops that replays to the same rows.
"$program" "${band[@]}" --integration 0.2 --demo --scene band.scene --record stopped \
    --out stopped.csv 2>/dev/null &
pid=$!
for _ in $(seq 600); do
    [ "$(cat stopped.csv 2>/dev/null | wc -l)" -ge 2 ] || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.1
done
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "status $status after Ctrl-C"
whole_rows stopped.csv || fail "a row is cut: $(tail -c 200 stopped.csv)"
run "${band[@]}" --integration 0.2 --replay stopped --out again.csv ||
    fail "the replay of the stopped sweep: $(cat err.txt)"
cmp stopped.csv again.csv || fail "the stopped sweep's replay logged other rows"

# The receiver lost in the second hop (a recording cut there): status 1, the first row only,
# whole, and the receiver's word.
hop=$((8 * 2048 * 8))
head -c $((hop + hop / 2)) hops.sigmf-data >cut.sigmf-data
cp hops.sigmf-meta cut.sigmf-meta
status=0
run "${sweep[@]}" --replay cut --out cut.csv || status=$?
[ "$status" = 1 ] || fail "a receiver lost: status $status, $(cat err.txt)"
grep -qF "cut.sigmf-data: the capture at 100,952,148 Hz ends inside a read: the recording is cut short" err.txt ||
    fail "a receiver lost is told as: $(cat err.txt)"
[ "$(cat cut.csv)" = "$(head -n 1 live.csv)" ] || fail "a receiver lost left: $(cut -c 1-80 cut.csv)"

# What cannot be done ends with status 2 before a row is logged, saying why.
"$program" sweep --demo --range 7M:7.5M --span 768k --count 1 --record narrow --out narrow.csv \
    2>/dev/null || fail "the narrow recording"
check() {
    local expected=$1
    shift
    status=0
    rm -f refused.csv
    run "$@" --out refused.csv || status=$?
    [ "$status" = 2 ] && grep -qF -- "$expected" err.txt ||
        fail "$*: status $status, $(cat err.txt)"
    [ ! -e refused.csv ] || fail "$*: left refused.csv"
}
check "velmora sweep: --rbw needs a receiver used at its own rate: --demo, --soapy or --replay" \
    sweep --range 100M:103M --rbw 2k
check "velmora sweep: --rbw 10 is finer than the receiver resolves at its rate of 2,400,000 Hz: 55 Hz or more" \
    sweep --demo --range 100M:103M --rbw 10
check "velmora sweep: --range: the simulated receiver as a 2400 kHz SDR does not tune to 1,800,000,000 Hz; it tunes to 100,000 to 1,766,000,000 Hz" \
    sweep --demo --range 1700M:1800M --rbw 2k
check "hops is not a recording of this sweep: its capture 1 is at 99,995,898 Hz, where hop 1 of this sweep tunes to 6,995,898 Hz" \
    sweep --replay hops --range 7M:8M --rbw 2k
check "hops.sigmf-meta: it holds the hops of a sweep at a device's rate of 2,400,000 Hz, which velmora sweep --rbw replays" \
    sweep --replay hops --range 100M:103M
check "narrow.sigmf-meta: its captures are the sound card's, at 48,000 Hz: --rbw replays recordings at a device's own rate; replay it without --rbw" \
    "${sweep[@]}" --replay narrow
check "hops is not a recording of this sweep: its capture 5 is at 99,995,898 Hz, where hop 5 of this sweep tunes to 103,820,898 Hz; it was recorded with velmora sweep --range 100000000:103000000 --rbw 2000 --transforms 8" \
    sweep --replay hops --range 100M:104M --rbw 2k --transforms 8
check "hops is not a recording of this sweep: its capture 1 holds 16,384 samples, where this sweep reads 32,768 a hop" \
    "${band[@]}" --transforms 16 --replay hops
check "cannot record hops: hops.sigmf-data: it is the recording being replayed" \
    "${sweep[@]}" --replay hops --record hops
echo "velmora sweep --rbw: all checks passed"
