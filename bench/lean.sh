#!/usr/bin/env bash
# The frame change, the launcher and the start-up, each beside its reference measured in the same
# run, the runs of the two interleaved in a random order; every figure a ratio of medians, with
# the lowest and highest run of each side. Installs nothing.
#
#   bash bench/lean.sh [BUILD_DIR]     (default build/release, built already)
#   RUNS=31 bash bench/lean.sh         (runs of each program, default 21)
#   STARTUP=0 bash bench/lean.sh       (without the start-up, which bench/run.sh measures itself)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
# shellcheck source=bench/built_course.sh
source bench/built_course.sh
build="${1:-build/release}"
runs="${RUNS:-21}"
probe="$root/$build/bench/pty_probe"
floor="$root/$build/bench/floor"
course_tool="$root/$build/bin/zeft-course"
for f in "$probe" "$floor" "$course_tool" "$root/$build/course/ZEFT" "$root/$build/bench/display_bench"; do
  [ -x "$f" ] || { echo "lean: $f is not built (cmake --build --preset release)" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

folder="$work/course"
mkdir -p "$folder"
"$course_tool" build "$root/course/part1" -o "$folder" >/dev/null
"$course_tool" build "$root/course/part2" -o "$folder" >/dev/null
for p in ZEFT ZEFT-1 ZEFT-2; do ln -sf "$root/$build/course/$p" "$folder/$p"; done
# The floor draws the course's own home menu, dumped through the same emulator.
returning_learner "$folder"
"$probe" dump "$folder" ./ZEFT >"$work/home.dump"

# "median min max" of the numbers on standard input.
summary() { sort -n | awk '{ v[NR] = $1 } END { printf "%s %s %s", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
report() {  # name unit "median min max" (reference) "median min max"
  local name="$1" unit="$2" ours=($3) ref=($4)
  printf '%-34s %s %s (%s-%s)  reference %s (%s-%s)  ratio %s\n' "$name" "$unit" \
    "${ours[0]}" "${ours[1]}" "${ours[2]}" "${ref[0]}" "${ref[1]}" "${ref[2]}" "$(ratio "${ours[0]}" "${ref[0]}")"
}

if [ "${STARTUP:-1}" = 1 ]; then
  echo "== start-up to the first screen fully drawn: $runs runs each, interleaved"
  : >"$work/first" ; : >"$work/home" ; : >"$work/floor"
  for ((i = 0; i < runs; i++)); do
    for what in $(printf 'first\nhome\nfloor\n' | shuf); do
      case "$what" in
        first) rm -f "$folder/NAME"; "$probe" startup "$folder" ./ZEFT ;;
        home) returning_learner "$folder"; "$probe" startup "$folder" ./ZEFT ;;
        floor) "$probe" startup "$folder" "$floor" "$work/home.dump" ;;
      esac | awk '$1 == "startup_ms" { print $2 }' >>"$work/$what"
    done
  done
  floor_ms="$(summary <"$work/floor")"
  report "first run (the colour question)" ms "$(summary <"$work/first")" "$floor_ms"
  report "returning learner (home menu)" ms "$(summary <"$work/home")" "$floor_ms"
fi

echo "== peak memory at the first screen (VmHWM, kB), $runs runs each, interleaved"
descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    echo "$child"
    descendants "$child"
  done
}
# The session in a pseudo-terminal of script(1), read once its first screen is up.
session_peak() {  # program names to read... -- command
  local names=() pid
  while [ "$1" != "--" ]; do names+=("$1"); shift; done
  shift
  (cd "$folder" && sleep 2 | script -qfc "$*" /dev/null >/dev/null 2>&1) 2>/dev/null &
  local top=$!
  sleep 0.7
  local total=0 n session
  # Only this session's processes: other sessions of the course may run on the machine.
  session="$(descendants "$top")"
  for pid in $session; do
    for n in "${names[@]}"; do
      if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$n" ]; then
        total=$((total + $(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)))
      fi
    done
  done
  # script(1) waits for its program after the end of its input, and the course waits for a key.
  # shellcheck disable=SC2086  # the process ids
  kill $session 2>/dev/null || true
  wait
  echo "$total"
}
# Where no audio device can open (this machine: no sound card, no sound server) the course does
# not load its audio stack. With a device to sound on, it loads it once the first screen is out:
# `alsa`, ALSA's default device (here its file plugin writing to /dev/null, in the configuration
# of a HOME of its own, read after ALSA's whole system configuration); `sdl`, SDL's disk driver,
# asked for by name, writing to /dev/null.
alsa_home="$work/alsa-home"
mkdir -p "$alsa_home"
echo 'pcm.!default { type file slave.pcm "null" file "/dev/null" format "raw" }' >"$alsa_home/.asoundrc"
: >"$work/zeft_kb" ; : >"$work/alsa_kb" ; : >"$work/sdl_kb" ; : >"$work/floor_kb"
for ((i = 0; i < runs; i++)); do
  for what in $(printf 'zeft\nalsa\nsdl\nfloor\n' | shuf); do
    returning_learner "$folder"
    case "$what" in
      zeft) session_peak ZEFT ZEFT-1 -- ./ZEFT ;;
      alsa) session_peak ZEFT ZEFT-1 -- env HOME="$alsa_home" ./ZEFT ;;
      sdl) session_peak ZEFT ZEFT-1 -- env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null ./ZEFT ;;
      floor) session_peak floor -- "$floor" "$work/home.dump" ;;
    esac >>"$work/${what}_kb"
  done
done
report "ZEFT + ZEFT-1 at the home menu" kB "$(summary <"$work/zeft_kb")" "$(summary <"$work/floor_kb")"
report "the same with an ALSA device" kB "$(summary <"$work/alsa_kb")" "$(summary <"$work/floor_kb")"
report "the same with SDL's disk driver" kB "$(summary <"$work/sdl_kb")" "$(summary <"$work/floor_kb")"

echo "== the launcher while part 1 runs (a part 1 that only waits)"
mkdir -p "$work/waits"
printf '#!/bin/sh\nsleep 0.4\n' >"$work/waits/ZEFT-1"
chmod +x "$work/waits/ZEFT-1"
: >"$work/launcher_kb"
for ((i = 0; i < 5; i++)); do
  (cd "$work/waits" && exec "$root/$build/course/ZEFT") &
  pid=$!
  sleep 0.2
  awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" >>"$work/launcher_kb"
  wait "$pid"
done
echo "ZEFT resident kB (median min max): $(summary <"$work/launcher_kb"); $(size "$root/$build/course/ZEFT" | awk 'NR == 2 { print "text " $1 " bytes, data " $2 ", bss " $3 }')"

echo "== a frame change: draw_frame's CPU against writing its bytes, 11 repetitions interleaved"
"$root/$build/bench/display_bench" --benchmark_filter='^BM_(FrameChange|WriteFrameChangeBytes)$' \
  --benchmark_repetitions=11 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
  --benchmark_format=json 2>/dev/null >"$work/display.json"
python3 - "$work/display.json" <<'EOF'
import json, statistics, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
def times(name, key):
    return [b[key] for b in runs if b["run_name"] == name]
frame = times("BM_FrameChange", "cpu_time")
write = times("BM_WriteFrameChangeBytes", "real_time")
def show(v):
    return f"{statistics.median(v):.2f} ({min(v):.2f}-{max(v):.2f})"
print(f"draw_frame CPU us {show(frame)}  writing its bytes (wall) us {show(write)}  "
      f"ratio {statistics.median(frame) / statistics.median(write):.2f}")
EOF
