#!/usr/bin/env bash
# System calls of each frame change: a returning learner's ZEFT in a pseudo-terminal (util-linux
# `script`) under `strace -f`, topic 1 of the home menu, item 1 of its menu, then Enter on each
# pause prompt; the calls from one key's read to the next are that key's. Prints, for every key,
# all calls and how many of them open a course data file (PC2*); the first sound loads the SDL
# module, which is marked (not a cost of the frame).
#
#   bash bench/syscalls/frame_syscalls.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
build="${1:-build/release}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
# shellcheck source=bench/built_course.sh
source bench/built_course.sh
command -v strace >/dev/null || { echo "frame_syscalls: strace is not installed" >&2; exit 2; }
[ -x "$build/course/ZEFT" ] || { echo "frame_syscalls: $build/course is not built" >&2; exit 2; }

work="$(mktemp -d)"
trap '[ -n "${KEEP_TRACE:-}" ] && cp "$work/trace" "$KEEP_TRACE"; rm -rf "$work"' EXIT
folder="$work/course"
copy_built_course "$build/course" "$folder"
returning_learner "$folder"

keys() {
  sleep 1
  printf '1'; sleep 1
  printf '1'; sleep 1
  for _ in 1 2 3 4 5 6; do printf '\r'; sleep 1; done
  printf '\033[21~'; sleep 1
}
keys | (cd "$folder" && TERM=xterm-256color timeout 30 script -q \
  -c "stty cols 80 rows 25; strace -f -o '$work/trace' ./ZEFT" /dev/null >/dev/null)

echo "key     system calls  course file opens  loads a library"
awk '
  function report() {
    if (key != "") printf "%-7s %12d  %17d  %s\n", key, n, opens, loads ? "yes (not a frame'"'"'s cost)" : "no"
  }
  / read\(0, / { report(); key = $3; sub(/,$/, "", key); n = 0; opens = 0; loads = 0; next }
  key == "" { next }
  { n++ }
  /openat\(.*PC2/ { opens++ }
  /openat\(.*\.so/ { loads = 1 }
' "$work/trace"
