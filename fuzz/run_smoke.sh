#!/usr/bin/env bash
# Runs every fuzz program of the `fuzz` preset for a bounded time on its committed seed corpus
# (new inputs go to a scratch folder, so the committed corpus stays as it is). Any crash, sanitizer
# report, broken promise or hang fails the run and leaves the input in build/fuzz/findings/; copy
# it into fuzz/regressions/<harness>/ once the fault is fixed, so the test suite replays it.
#
#   bash fuzz/run_smoke.sh [SECONDS_EACH [BUILD_DIR]]      (default 8, build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

seconds="${1:-8}"
build="${2:-build/fuzz}"
bin="$root/$build/fuzz"
findings="$root/$build/findings"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"

failed=0
passed=0
for corpus in "$root"/fuzz/corpus/*/; do
  harness="$(basename "$corpus")"
  program="$bin/fuzz_$harness"
  if [ ! -x "$program" ]; then
    echo "fuzz-smoke: $program is not built (cmake --preset fuzz && cmake --build --preset fuzz)" >&2
    exit 2
  fi
  mkdir -p "$scratch/$harness"
  if (cd "$scratch" && "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/$harness-" \
        "$scratch/$harness" "$corpus" >"$scratch/$harness.log" 2>&1); then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$harness.log" | grep -o '[0-9]*$' || echo '?')"
    echo "fuzz-smoke: $harness: $runs runs in ${seconds}s, no finding"
    passed=$((passed + 1))
  else
    echo "fuzz-smoke: $harness: FINDING (input kept under $findings/)" >&2
    grep -E 'ERROR|fuzz finding|SUMMARY|Test unit written' "$scratch/$harness.log" | head -20 >&2 || true
    failed=$((failed + 1))
  fi
done
echo "fuzz-smoke: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
