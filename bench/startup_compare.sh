#!/usr/bin/env bash
# Start-up to the first screen through ZEFT: a build of earlier code against this build, beside the
# C floor drawing the same screen, for a new learner (the colour question) and a returning one (the
# home menu). The runs of all six contenders are interleaved in a new random order each round; each
# figure is the median (min-max) of its runs and its ratio to the floor's median.
#
#   bash bench/startup_compare.sh BEFORE_BUILD_DIR [THIS_BUILD_DIR]   (both built already)
#   RUNS=61 bash bench/startup_compare.sh ...                         (runs of each, default 41)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
# shellcheck source=bench/built_course.sh
source bench/built_course.sh
before="$(cd "${1:?a build of the earlier code (its course/ folder)}" && pwd)"
this="$(cd "${2:-build/release}" && pwd)"
runs="${RUNS:-41}"
probe="$this/bench/pty_probe"
floor="$this/bench/floor"
for f in "$probe" "$floor" "$before/course/ZEFT" "$this/course/ZEFT"; do
  [ -x "$f" ] || { echo "startup_compare: $f is not built" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
copy_built_course "$before/course" "$work/before"
copy_built_course "$this/course" "$work/this"
# The floor draws this build's first screens, dumped through the same emulator.
rm -f "$work/this/NAME"
"$probe" dump "$work/this" ./ZEFT >"$work/colour.dump"
returning_learner "$work/this"
"$probe" dump "$work/this" ./ZEFT >"$work/home.dump"

learner() {  # new|returning FOLDER
  if [ "$1" = new ]; then rm -f "$2/NAME"; else returning_learner "$2"; fi
}
contenders=(
  "colour.before|new|$work/before|./ZEFT"
  "colour.this|new|$work/this|./ZEFT"
  "colour.floor|new|$work/this|$floor $work/colour.dump"
  "home.before|returning|$work/before|./ZEFT"
  "home.this|returning|$work/this|./ZEFT"
  "home.floor|returning|$work/this|$floor $work/home.dump"
)
for ((i = 0; i < runs; i++)); do
  while IFS='|' read -r name kind folder command; do
    learner "$kind" "$folder"
    # shellcheck disable=SC2086  # the command's words
    "$probe" startup "$folder" $command | awk '$1 == "startup_ms" { print $2 }' >>"$work/$name"
  done < <(printf '%s\n' "${contenders[@]}" | shuf)
done

stats() { sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%.2f %.2f %.2f", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
show() {  # name file floor-file
  local m lo hi fm
  read -r m lo hi <<<"$(stats "$2")"
  read -r fm _ _ <<<"$(stats "$3")"
  printf '  %-26s median %s ms (%s-%s)   %sx the floor\n' "$1" "$m" "$lo" "$hi" \
    "$(awk -v a="$m" -v b="$fm" 'BEGIN { printf "%.2f", a / b }')"
}
echo "== start-up to the first screen fully drawn, $runs interleaved runs of each"
for screen in colour home; do
  [ "$screen" = colour ] && echo "the colour question (a new learner)" || echo "the home menu (a returning learner)"
  show "before ($before)" "$work/$screen.before" "$work/$screen.floor"
  show "this ($this)" "$work/$screen.this" "$work/$screen.floor"
  show "floor (C, ncursesw)" "$work/$screen.floor" "$work/$screen.floor"
done
