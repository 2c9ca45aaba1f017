#!/usr/bin/env bash
# Measures the processor time a program uses while it waits for a key: it runs the program in a
# pseudo-terminal (util-linux `script`), leaves it alone for SECONDS seconds, and prints the user
# and system time it used meanwhile (from /proc/<pid>/stat), then ends it with SIGTERM.
#   scripts/measure-idle-cpu.sh [program] [seconds]
set -euo pipefail
program=${1:-build/release/bin/zeft-keys}
seconds=${2:-10}
program=$(realpath "$program")

( sleep $((seconds + 5)) ) | TERM=xterm-256color script -q -c "stty cols 80 rows 25; exec '$program'" /dev/null >/dev/null &
runner=$!
pid=""
for _ in $(seq 50); do
  pid=$(pgrep -x -f "$program" || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
if [ -z "$pid" ]; then
  echo "the program did not start" >&2
  exit 1
fi
sleep 1  # let it draw its first screen

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
woke_before=$(wakeups)
sleep "$seconds"
after=$(ticks)
woke_after=$(wakeups)
kill -TERM "$pid"
wait "$runner" 2>/dev/null || true

used=$((after - before))
echo "waiting ${seconds} s: $used clock ticks of processor time ($(awk "BEGIN {print $used * 1000 / $hz}") ms)," \
     "$((woke_after - woke_before)) wake-ups"
