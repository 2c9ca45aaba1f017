#!/usr/bin/env bash
# The window front-end at rest: a returning learner's ZEFT with ZEFT_DISPLAY=window under xvfb-run
# (a virtual X display, no GPU), left alone at the home menu (the cursor blinks) for SECONDS
# seconds. For the part-1 program that shows the window it prints the clock ticks of processor
# time (/proc/PID/stat utime + stime), the wake-ups (voluntary + non-voluntary context switches of
# all its threads, /proc/PID/task/*/status), its threads and its peak memory (VmHWM), each over
# the wait; RUNS runs, median, lowest and highest.
#
#   bash bench/window/window_idle.sh [BUILD_DIR]     (default build/release)
#   RUNS=5 SECONDS_IDLE=10 bash bench/window/window_idle.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
build="${1:-build/release}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
# shellcheck source=bench/built_course.sh
source bench/built_course.sh
runs="${RUNS:-3}"
seconds="${SECONDS_IDLE:-10}"
command -v xvfb-run >/dev/null || { echo "window_idle: xvfb-run is not installed" >&2; exit 2; }
[ -e "$build/course/zeft-sdl.so" ] || { echo "window_idle: $build/course has no window module" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
folder="$work/course"
copy_built_course "$build/course" "$folder"

# One wait; prints "ticks wakeups threads peak_kb".
measure_once() {
  returning_learner "$folder"
  (cd "$folder" && exec env ZEFT_DISPLAY=window SDL_AUDIODRIVER=dummy ${WINDOW_ENV:-} ./ZEFT) </dev/null >/dev/null 2>"$work/stderr" &
  local runner=$! pid="" i
  for i in $(seq 100); do
    pid="$(pgrep -P "$runner" -x ZEFT-1 || true)"
    [ -n "$pid" ] && break
    sleep 0.05
  done
  [ -n "$pid" ] || { echo "window_idle: the course did not start" >&2; cat "$work/stderr" >&2; exit 1; }
  sleep 2  # the window opens and draws its first screen
  ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  switches() { cat /proc/"$pid"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
  local t0 s0 t1 s1 threads peak
  t0="$(ticks)"; s0="$(switches)"
  sleep "$seconds"
  t1="$(ticks)"; s1="$(switches)"
  threads="$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status")"
  peak="$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")"
  kill -TERM "$pid" "$runner" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  echo "$((t1 - t0)) $((s1 - s0)) $threads $peak"
}

stats() { sort -n | awk '{ v[NR] = $1 } END { printf "median %s (%s-%s)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }

results="$work/results"
for ((r = 0; r < runs; r++)); do
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f measure_once returning_learner); folder='$folder' work='$work' seconds='$seconds' WINDOW_ENV='${WINDOW_ENV:-}' measure_once" >>"$results"
done
echo "window at rest for $seconds s, $runs runs:"
echo "clock ticks        $(awk '{ print $1 }' "$results" | stats)"
echo "wake-ups per s     $(awk -v s="$seconds" '{ printf "%.1f\n", $2 / s }' "$results" | stats)"
echo "threads            $(awk '{ print $3 }' "$results" | stats)"
echo "peak memory (kB)   $(awk '{ print $4 }' "$results" | stats)"
