#!/usr/bin/env bash
# Ctrl-C in the middle of a log: the program exits 0 and every row in the file is whole.
set -u
velmora=$1
out=$(mktemp --suffix=.csv)
trap 'rm -f "$out"' EXIT
"$velmora" sweep --demo --range 1M:100M --out "$out" 2>/dev/null &
pid=$!
# Once the first row is there the second sweep is under way: interrupt it.
for _ in $(seq 600); do
    [ -s "$out" ] && break
    sleep 0.1
done
[ -s "$out" ] || { echo "no row within a minute"; kill "$pid"; exit 1; }
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "exit status $status after SIGINT"; exit 1; }
[ "$(tail -c 1 "$out" | od -An -c | tr -d ' ')" = '\n' ] || { echo "the last row is cut"; exit 1; }
awk -F', ' '{ expected = ($4 - $3) / $5; if (NF - 6 != expected) { print "row " NR ": " NF - 6 " levels, not " expected; bad = 1 } }
     END { exit bad }' "$out" || exit 1
echo "$(wc -l < "$out") whole rows"
