# shellcheck shell=bash
# Sourced by the benchmark scripts: a course folder of their own made from a build's, and the
# learner record of a returning learner.

# copy_built_course BUILT FOLDER: the data files of the built course folder BUILT copied into
# FOLDER (a run writes only NAME, which each script writes itself), the programs and the window
# module linked.
copy_built_course() {
  local built="$1" folder="$2" p
  mkdir -p "$folder"
  cp "$built"/PC2* "$folder/"
  for p in ZEFT ZEFT-1 ZEFT-2 zeft-sdl.so; do ln -s "$built/$p" "$folder/$p"; done
}

# returning_learner FOLDER: a learner who has been here before (no welcome screen: the home frame
# comes at once). Written again before every run: a run marks the record.
returning_learner() { { printf '\0\0\0\0'; printf '%30s' ''; head -c 94 /dev/zero; } >"$1/NAME"; }
