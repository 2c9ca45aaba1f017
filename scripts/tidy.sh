#!/usr/bin/env bash
# Static analysis: clang-tidy 14 (Debian 12's) with the checks of .clang-tidy on every project
# source that the given build compiles, with that build's compile commands. Any finding fails.
#   bash scripts/tidy.sh BUILD_DIR      (make tidy passes the release preset's, CI the ci preset's)
# The build must have been built once: some headers are made by it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: tidy.sh BUILD_DIR}"
runner="$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)"
tidy="$(command -v clang-tidy-14 || command -v clang-tidy || true)"
if [ -z "$runner" ] || [ -z "$tidy" ]; then
  echo "tidy: clang-tidy is not installed (make deps installs it)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build/compile_commands.json is missing: configure and build $build first" >&2
  exit 2
fi
root="$PWD"
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
jobs="$(nproc 2>/dev/null || echo 2)"
# The project's own sources only: not the course tool's generated files or the libraries' headers.
"$runner" -clang-tidy-binary "$tidy" -p "$build" -j "$jobs" -quiet \
  "^$root/(src|tools|tests|fuzz|bench)/" >"$report" 2>&1 || true
mapfile -t findings < <(sed 's/\x1b\[[0-9;]*m//g' "$report" | grep -E '^/[^ ]+:[0-9]+:[0-9]+: (warning|error):' | sort -u)
if [ ${#findings[@]} -gt 0 ]; then
  printf '%s\n' "${findings[@]}" >&2
  echo "tidy: ${#findings[@]} finding(s)" >&2
  exit 1
fi
if grep -qE 'error: |Error while processing' "$report"; then
  sed 's/\x1b\[[0-9;]*m//g' "$report" | grep -E 'error|Error' | head -20 >&2
  echo "tidy: clang-tidy could not read every source" >&2
  exit 1
fi
echo "tidy: $(python3 -c 'import json,sys; print(len({e["file"] for e in json.load(open(sys.argv[1]))}))' "$build/compile_commands.json") sources, no finding"
