#!/usr/bin/env bash
# The benchmarks: whole-program figures of the course in a pseudo-terminal, each beside the least
# program doing the same visible work, measured in the same run with the runs interleaved in random
# order; every figure is a ratio of medians, with the min and max of each side. Then the
# in-process Google Benchmark figures. Installs nothing: GNU Typist and strace are used when they
# are there (bash bench/setup.sh installs them) and said to be missing otherwise.
#
#   bash bench/run.sh [BUILD_DIR]     (default build/release; `make bench` builds it first)
#   RUNS=21 bash bench/run.sh         (runs of each start-up contender; 3 rounds of key-to-screen)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
# shellcheck source=bench/built_course.sh
source bench/built_course.sh
build="${1:-build/release}"
runs="${RUNS:-21}"
rounds="${ROUNDS:-3}"
bin="$root/$build/bench"
probe="$bin/pty_probe"
floor="$bin/floor"
same_bytes="$bin/same_bytes"
course_tool="$root/$build/bin/zeft-course"
for f in "$probe" "$floor" "$same_bytes" "$bin/speaker_probe" "$bin/tune_floor" "$course_tool" "$root/$build/course/ZEFT"; do
  [ -x "$f" ] || { echo "bench: $f is not built (cmake --build --preset release)" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A course folder: the programs beside the data of the given lesson sources. The built NAME is a
# new learner's; NAME.new keeps it.
make_course() {
  local folder="$1" sources="$2"
  mkdir -p "$folder"
  "$course_tool" build "$sources/part1" -o "$folder" >/dev/null
  "$course_tool" build "$sources/part2" -o "$folder" >/dev/null
  for p in ZEFT ZEFT-1 ZEFT-2; do ln -sf "$root/$build/course/$p" "$folder/$p"; done
  cp "$folder/NAME" "$folder/NAME.new"
}
# A new learner (the colour question first); returning_learner is the other kind. Set again
# before every run: a run marks the record.
new_learner() { cp "$1/NAME.new" "$1/NAME"; }
value() { awk -v k="$1" '$1 == k { print $2 }'; }
# "median min max" of the numbers of a file.
stats() { sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR) printf "%s %s %s", v[int((NR + 1) / 2)], v[1], v[NR]; else print "n/a n/a n/a" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "n/a" }'; }
# One line of a figure: name, "median min max" of this side, and the ratio of its median to the
# median of a reference.
show() {
  local name="$1" file="$2" reference="${3:-}" unit="${4:-ms}" m lo hi rm
  read -r m lo hi <<<"$(stats "$file")"
  if [ -n "$reference" ]; then
    read -r rm _ _ <<<"$(stats "$reference")"
    printf '  %-38s median %8s %s (min %s, max %s)   %s the line below\n' "$name" "$m" "$unit" "$lo" "$hi" "$(ratio "$m" "$rm")"
  else
    printf '  %-38s median %8s %s (min %s, max %s)\n' "$name" "$m" "$unit" "$lo" "$hi"
  fi
}

typing="$work/typing"
make_course "$typing" "$root/bench/course"
walk="$work/walk"
make_course "$walk" "$root/course"

# The references draw what the course draws: its first screens dumped through the same emulator,
# and the bytes it wrote for them.
new_learner "$walk"
"$probe" dump "$walk" ./ZEFT >"$work/colour.dump"
new_learner "$walk"
"$probe" bytes "$walk" ./ZEFT >"$work/colour.bytes"
returning_learner "$walk"
"$probe" dump "$walk" ./ZEFT >"$work/home.dump"
returning_learner "$walk"
"$probe" bytes "$walk" ./ZEFT >"$work/home.bytes"
returning_learner "$typing"
"$probe" dump "$typing" ./ZEFT >"$work/typing.dump"

have_gtypist=0
command -v gtypist >/dev/null && have_gtypist=1

# Each contender: a name, the learner to set, and the command. One round runs each once, in a new
# random order each round.
contenders=(
  "colour.zeft|new|./ZEFT"
  "colour.floor|new|$floor $work/colour.dump"
  "colour.bytes|new|$same_bytes $work/colour.bytes"
  "home.zeft|returning|./ZEFT"
  "home.floor|returning|$floor $work/home.dump"
  "home.bytes|returning|$same_bytes $work/home.bytes"
)
[ "$have_gtypist" = 1 ] && contenders+=("colour.gtypist|new|gtypist -l Q1 q.typ")

echo "== start-up to the first screen fully drawn ($runs interleaved runs of each, random order)"
for ((i = 0; i < runs; i++)); do
  while read -r entry; do
    IFS='|' read -r name learner command <<<"$entry"
    "${learner}_learner" "$walk"
    # shellcheck disable=SC2086  # the command's words
    "$probe" startup "$walk" $command | value startup_ms >>"$work/start.$name"
  done < <(printf '%s\n' "${contenders[@]}" | shuf)
done
echo "the colour question (a new learner, through ZEFT)"
show "ZEFT" "$work/start.colour.zeft" "$work/start.colour.floor"
show "floor (C, ncursesw)" "$work/start.colour.floor"
show "same bytes (static, $(wc -c <"$work/colour.bytes") bytes)" "$work/start.colour.bytes"
echo "  ZEFT / same bytes: $(ratio "$(stats "$work/start.colour.zeft" | cut -d' ' -f1)" "$(stats "$work/start.colour.bytes" | cut -d' ' -f1)")"
if [ "$have_gtypist" = 1 ]; then
  show "gtypist -l Q1 q.typ" "$work/start.colour.gtypist"
  echo "  ZEFT / gtypist: $(ratio "$(stats "$work/start.colour.zeft" | cut -d' ' -f1)" "$(stats "$work/start.colour.gtypist" | cut -d' ' -f1)")"
else
  echo "  gtypist: not installed, skipped (bash bench/setup.sh installs it)"
fi
echo "the home menu (a returning learner, a full screen)"
show "ZEFT" "$work/start.home.zeft" "$work/start.home.floor"
show "floor (C, ncursesw)" "$work/start.home.floor"
show "same bytes (static, $(wc -c <"$work/home.bytes") bytes)" "$work/start.home.bytes"
echo "  ZEFT / same bytes: $(ratio "$(stats "$work/start.home.zeft" | cut -d' ' -f1)" "$(stats "$work/start.home.bytes" | cut -d' ' -f1)")"

echo "== key to screen: a letter or Backspace written until its echo is on the screen (300 keys a run, $rounds interleaved runs)"
for ((i = 0; i < rounds; i++)); do
  for name in $(printf '%s\n' zeft floor | shuf); do
    returning_learner "$typing"
    if [ "$name" = zeft ]; then out="$("$probe" latency "$typing" ./ZEFT)"
    else out="$("$probe" latency "$typing" "$floor" "$work/typing.dump")"; fi
    value latency_median_ms <<<"$out" >>"$work/latency.$name"
    value latency_p99_ms <<<"$out" >>"$work/p99.$name"
    value bytes_per_key_median <<<"$out" >>"$work/keybytes.$name"
  done
done
show "ZEFT, median of each run" "$work/latency.zeft" "$work/latency.floor"
show "floor, median of each run" "$work/latency.floor"
show "ZEFT, p99 of each run" "$work/p99.zeft" "$work/p99.floor"
show "floor, p99 of each run" "$work/p99.floor"
show "ZEFT, bytes for one key" "$work/keybytes.zeft" "$work/keybytes.floor" bytes
show "floor, bytes for one key" "$work/keybytes.floor" "" bytes

echo "== CPU while waiting 10 s for a key"
returning_learner "$typing"
echo "  ZEFT            $("$probe" idle "$typing" ./ZEFT | value idle_cpu_ticks) ticks  (goal 0)"
echo "  floor (C)       $("$probe" idle "$typing" "$floor" "$work/typing.dump" | value idle_cpu_ticks) ticks"

echo "== the tunes: from the feedback on the screen until the tune's first sample reaches the audio driver ($rounds interleaved runs of 5 tunes)"
# SDL's disk driver; its ALSA driver through ALSA's file plugin (no sound card needed), the
# driver whose device watcher makes audio stop between sounds and start again at the next one;
# and ALSA itself, the course's way where no SDL driver is asked for, into the same file plugin.
for ((i = 0; i < rounds; i++)); do
  for mode in $(printf '%s\n' at-first-sound prepared floor prepared.alsa floor.alsa prepared.direct floor.direct | shuf); do
    case "$mode" in
      floor) out="$("$bin/tune_floor" 2>/dev/null)" ;;
      floor.alsa) out="$("$bin/tune_floor" alsa 2>/dev/null)" ;;
      floor.direct) out="$("$bin/tune_floor" alsa-direct 2>/dev/null)" ;;
      prepared.alsa) out="$("$bin/speaker_probe" prepared alsa 2>/dev/null)" ;;
      prepared.direct) out="$("$bin/speaker_probe" prepared alsa-direct 2>/dev/null)" ;;
      *) out="$("$bin/speaker_probe" "$mode" 2>/dev/null)" ;;
    esac
    value 'tune_start_ms[1]' <<<"$out" >>"$work/tune1.$mode"
    for t in 2 3 4 5; do value "tune_start_ms[$t]" <<<"$out" >>"$work/tunes.$mode"; done
    if [ "${mode%.*}" = floor ]; then
      value waiting_wake_ups_per_s <<<"$out" >>"$work/wakes.$mode"
      continue
    fi
    for t in 1 2 3 4 5; do value "tune_overrun_ms[$t]" <<<"$out" >>"$work/overrun.$mode"; done
    value prepare_call_ms <<<"$out" >>"$work/prepare.$mode"
    value rss_growth_kb <<<"$out" >>"$work/rss.$mode"
    value mapped_files_growth <<<"$out" >>"$work/mapped.$mode"
    value beep_after_tune_start_ms <<<"$out" >>"$work/beep.$mode"
    value tune_after_rest_start_ms <<<"$out" >>"$work/rested.$mode"
    value resting_wake_ups_per_s <<<"$out" >>"$work/wakes.$mode"
  done
done
echo "SDL's disk driver"
show "first tune, prepared at the screen" "$work/tune1.prepared" "$work/tune1.floor"
show "first tune, SDL alone (floor)" "$work/tune1.floor"
show "first tune, loaded at the first sound" "$work/tune1.at-first-sound" "$work/tune1.floor"
show "tunes 2-5, prepared at the screen" "$work/tunes.prepared" "$work/tunes.floor"
show "tunes 2-5, SDL alone (floor)" "$work/tunes.floor"
show "tunes 2-5, loaded at the first sound" "$work/tunes.at-first-sound" "$work/tunes.floor"
show "a beep right after a tune" "$work/beep.prepared"
show "a tune after 3.3 s of quiet" "$work/rested.prepared"
show "past the tune's length, prepared" "$work/overrun.prepared"
show "prepare() on the caller's thread" "$work/prepare.prepared"
show "memory the library adds" "$work/rss.prepared" "" kB
show "files the library maps" "$work/mapped.prepared" "" files
show "wake-ups/s waiting after the sounds" "$work/wakes.prepared" "" /s
if grep -q '[0-9]' "$work/tune1.prepared.alsa"; then
  echo "SDL's ALSA driver (ALSA's file plugin into a pipe; audio rests 2 s after a sound and starts again at the next)"
  show "first tune, audio started again" "$work/tune1.prepared.alsa" "$work/tune1.floor.alsa"
  show "first tune, SDL alone (floor)" "$work/tune1.floor.alsa"
  show "tunes 2-5, audio still up" "$work/tunes.prepared.alsa" "$work/tunes.floor.alsa"
  show "tunes 2-5, SDL alone (floor)" "$work/tunes.floor.alsa"
  show "a beep right after a tune" "$work/beep.prepared.alsa"
  show "a tune after 3.3 s of quiet (restarted)" "$work/rested.prepared.alsa" "$work/tunes.floor.alsa"
  show "past the tune's length" "$work/overrun.prepared.alsa"
  show "wake-ups/s waiting, audio resting" "$work/wakes.prepared.alsa" "$work/wakes.floor.alsa" /s
  show "wake-ups/s waiting, SDL alone (audio up)" "$work/wakes.floor.alsa" "" /s
else
  echo "SDL's ALSA driver: its file plugin did not open here, skipped"
fi
if grep -q '[0-9]' "$work/tune1.prepared.direct"; then
  echo "ALSA itself (the same file plugin; the device opened for each sound and closed after it)"
  show "first tune, prepared at the screen" "$work/tune1.prepared.direct" "$work/tune1.floor.direct"
  show "first tune, ALSA alone (floor)" "$work/tune1.floor.direct"
  show "tunes 2-5" "$work/tunes.prepared.direct" "$work/tunes.floor.direct"
  show "tunes 2-5, ALSA alone (floor)" "$work/tunes.floor.direct"
  show "a beep right after a tune" "$work/beep.prepared.direct"
  show "a tune after 3.3 s of quiet" "$work/rested.prepared.direct" "$work/tunes.floor.direct"
  show "past the tune's length" "$work/overrun.prepared.direct"
  show "memory ALSA adds" "$work/rss.prepared.direct" "" kB
  show "files ALSA maps" "$work/mapped.prepared.direct" "" files
  show "wake-ups/s waiting after the sounds" "$work/wakes.prepared.direct" "" /s
else
  echo "ALSA itself: its file plugin did not open here, skipped"
fi
none="$("$bin/speaker_probe" prepared alsa-none 2>/dev/null)"
echo "  ALSA without a device: the bell $(value bell_after_beep_ms <<<"$none") ms after a beep's feedback, the first silent tune ends $(value 'tune_overrun_ms[1]' <<<"$none") ms past its length, the next $(value 'tune_overrun_ms[2]' <<<"$none") ms"
if command -v strace >/dev/null; then
  # Files opened on the probe's main thread (the one that shows the screen) and on the others.
  for mode in at-first-sound prepared; do
    strace -f -qq -e trace=open,openat -o "$work/opens.$mode" "$bin/speaker_probe" "$mode" >/dev/null 2>&1 || true
    main_thread="$(awk 'NR == 1 { print $1 }' "$work/opens.$mode")"
    echo "  files opened, $mode: $(awk -v m="$main_thread" '$1 == m' "$work/opens.$mode" | wc -l) on the main thread, $(awk -v m="$main_thread" '$1 != m' "$work/opens.$mode" | wc -l) on the others (strace)"
  done
else
  echo "  file opens: strace not installed, skipped (bash bench/setup.sh installs it)"
fi

echo "== a walk through the whole course: every topic of the home menu, F9 on every frame"
returning_learner "$walk"
walked="$("$probe" explore "$walk" ./ZEFT)"
written="$(value walk_bytes_written <<<"$walked")"
changed="$(value walk_changed_cell_bytes <<<"$walked")"
echo "  keys, screens   $(value walk_keys <<<"$walked") keys, $(value walk_screens <<<"$walked") different screens"
echo "  bytes written   $written, bytes of the cells each key changed $changed, ratio $(ratio "$written" "$changed")"
echo "  peak memory     ZEFT-1 $(value 'peak_rss_kb[ZEFT-1]' <<<"$walked") kB, ZEFT-2 $(value 'peak_rss_kb[ZEFT-2]' <<<"$walked") kB, ZEFT $(value 'peak_rss_kb[ZEFT]' <<<"$walked") kB"

# ---- system calls of a frame change; the window at rest (each its own script) ----------------
echo "== system calls of each frame change (strace -f; goal <= 10)"
if command -v strace >/dev/null; then bash "$root/bench/syscalls/frame_syscalls.sh" "$build"; else echo "strace not installed: skipped"; fi
echo "== the window at rest under Xvfb (goal: <= 2 ticks, <= 10 wake-ups/s, <= 20 MB)"
if command -v xvfb-run >/dev/null && [ -e "$root/$build/course/zeft-sdl.so" ]; then
  bash "$root/bench/window/window_idle.sh" "$build"
else
  echo "xvfb-run or the window module missing: skipped"
fi
echo "== peak memory, the launcher, a frame change's CPU (bench/lean.sh)"
STARTUP=0 RUNS="$runs" bash "$root/bench/lean.sh" "$build"
# ---- end of the system-call and window steps ------------------------------------------------

echo "== in-process (Google Benchmark)"
"$root/$build/bench/course_bench" --benchmark_min_time=0.5
