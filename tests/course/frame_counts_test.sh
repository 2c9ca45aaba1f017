#!/usr/bin/env bash
# scripts/frame-counts.py on the fixture course and on wrong command lines: each case gives the
# arguments, the exit code and a line the output (standard output and error) must hold.
# Usage: frame_counts_test.sh PYTHON SCRIPT FIXTURE_COURSE
set -uo pipefail
python=$1
script=$2
fixture=$3
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
mkdir "$empty/part1"

failures=0
check() {
  local code=$1 expected=$2
  shift 2
  local output status
  output=$(cd "$empty" && "$python" "$script" "$@" 2>&1)
  status=$?
  if [[ $status != "$code" || $output != *"$expected"* ]]; then
    echo "FAILED: frame-counts.py $* exited $status (expected $code), printed:"
    echo "$output"
    echo "(expected a line with: $expected)"
    failures=$((failures + 1))
  fi
}

check 0 "frames: 23  part1: 17  part2: 6" "$fixture"
check 0 "read-only (type 0 pause): 1 / 23 = 4.3 %" "$fixture"
check 0 "1 keyboard           frames  13  pause   0  practice   0" "$fixture" -t
check 0 "part1	4	0	menu" -l "$fixture"
# Options before the folder, or no folder at all (this checkout's course): never taken for one.
check 0 "8 starting" -t
check 0 "frames:" -l -t
check 2 "usage: frame-counts.py" -x
check 2 "unrecognized arguments: --topic-list" "$fixture" --topic-list
check 2 "/nonexistent is not a folder" /nonexistent
check 1 "holds no frames" "$empty"
check 1 "holds no frames" "$empty" -t

[[ $failures == 0 ]] || exit 1
echo "frame-counts.py: every case passed"
