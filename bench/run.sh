#!/usr/bin/env bash
# The benchmarks: whole-program figures of the course in a pseudo-terminal, each beside its
# reference measured in the same run, then the in-process Google Benchmark figures. Installs
# nothing: GNU Typist is measured when `gtypist` is there and skipped otherwise.
#
#   bash bench/run.sh [BUILD_DIR]     (default build/release; `make bench` builds it first)
#   RUNS=15 bash bench/run.sh         (start-up runs per program, median reported)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${1:-build/release}"
runs="${RUNS:-11}"
probe="$root/$build/bench/pty_probe"
floor="$root/$build/bench/floor"
course_tool="$root/$build/tools/course/zeft-course"
for f in "$probe" "$floor" "$course_tool" "$root/$build/course/ZEFT"; do
  [ -x "$f" ] || { echo "bench: $f is not built (cmake --build --preset release)" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A course folder: the programs beside the data of the given lesson sources, and a learner who has
# been here before (no welcome screen: the home frame comes at once).
make_course() {
  local folder="$1" sources="$2"
  mkdir -p "$folder"
  "$course_tool" build "$sources/part1" -o "$folder" >/dev/null
  "$course_tool" build "$sources/part2" -o "$folder" >/dev/null
  for p in ZEFT ZEFT-1 ZEFT-2; do ln -sf "$root/$build/course/$p" "$folder/$p"; done
}
returning_learner() {
  { printf '\0\0\0\0'; printf '%30s' ''; head -c 94 /dev/zero; } >"$1/NAME"
}
value() { awk -v k="$1" '$1 == k { print $2 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "n/a" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

typing="$work/typing"
make_course "$typing" "$root/bench/course"
walk="$work/walk"
make_course "$walk" "$root/course"

startup_median() {
  local i
  for ((i = 0; i < runs; i++)); do
    returning_learner "$typing"
    "$probe" startup "$typing" "$@" | value startup_ms
  done | median
}

echo "== start-up to the first screen fully drawn (median of $runs)"
zeft_start="$(startup_median ./ZEFT)"
floor_start="$(startup_median "$floor")"
echo "ZEFT            $zeft_start ms"
echo "floor (ncurses) $floor_start ms    ZEFT/floor = $(ratio "$zeft_start" "$floor_start")  (goal <= 1.5)"
if command -v gtypist >/dev/null; then
  gtypist_start="$(startup_median gtypist -l Q1 q.typ)"
  echo "gtypist         $gtypist_start ms    ZEFT/gtypist = $(ratio "$zeft_start" "$gtypist_start")"
else
  echo "gtypist         not installed: skipped"
fi

echo "== key to screen: a letter or Backspace written until its echo is on the screen (300 keys)"
returning_learner "$typing"
zeft_latency="$("$probe" latency "$typing" ./ZEFT)"
floor_latency="$("$probe" latency "$typing" "$floor")"
zm="$(value latency_median_ms <<<"$zeft_latency")"; zp="$(value latency_p99_ms <<<"$zeft_latency")"
fm="$(value latency_median_ms <<<"$floor_latency")"; fp="$(value latency_p99_ms <<<"$floor_latency")"
echo "ZEFT            median $zm ms, p99 $zp ms"
echo "floor (ncurses) median $fm ms, p99 $fp ms    ZEFT/floor = $(ratio "$zm" "$fm") median, $(ratio "$zp" "$fp") p99  (goal <= 1.2)"

echo "== CPU while waiting 10 s for a key"
returning_learner "$typing"
echo "ZEFT            $("$probe" idle "$typing" ./ZEFT | value idle_cpu_ticks) ticks  (goal 0)"
echo "floor (ncurses) $("$probe" idle "$typing" "$floor" | value idle_cpu_ticks) ticks"

echo "== a walk through the whole course: every topic of the home menu, F9 on every frame"
returning_learner "$walk"
walked="$("$probe" explore "$walk" ./ZEFT)"
written="$(value walk_bytes_written <<<"$walked")"
changed="$(value walk_changed_cell_bytes <<<"$walked")"
echo "keys, screens   $(value walk_keys <<<"$walked") keys, $(value walk_screens <<<"$walked") different screens"
echo "bytes written   $written, bytes of the changed cells $changed, ratio $(ratio "$written" "$changed")  (goal <= 2)"
echo "peak memory     ZEFT-1 $(value 'peak_rss_kb[ZEFT-1]' <<<"$walked") kB, ZEFT-2 $(value 'peak_rss_kb[ZEFT-2]' <<<"$walked") kB, ZEFT $(value 'peak_rss_kb[ZEFT]' <<<"$walked") kB"

# ---- system calls of a frame change; the window at rest (each its own script) ----------------
echo "== system calls of each frame change (strace -f; goal <= 10)"
if command -v strace >/dev/null; then bash "$root/bench/syscalls/frame_syscalls.sh" "$build"; else echo "strace not installed: skipped"; fi
echo "== the window at rest under Xvfb (goal: <= 2 ticks, <= 10 wake-ups/s, <= 20 MB)"
if command -v xvfb-run >/dev/null && [ -e "$root/$build/course/zeft-sdl.so" ]; then
  bash "$root/bench/window/window_idle.sh" "$build"
else
  echo "xvfb-run or the window module missing: skipped"
fi
# ---- end of the system-call and window steps ------------------------------------------------

echo "== in-process (Google Benchmark)"
"$root/$build/bench/course_bench" --benchmark_min_time=0.5
