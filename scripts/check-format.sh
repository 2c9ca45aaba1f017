#!/usr/bin/env bash
# Checks that every C and C++ source under version control is laid out as .clang-format says.
# With --fix, lays them out instead. The layout is that of clang-format 14 (Debian 12's), which
# scripts/install-deps.sh installs; another version may break lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."
tool="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$tool" ]; then
  echo "check-format: clang-format is not installed (make deps installs it)" >&2
  exit 2
fi
mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$tool" -i "${sources[@]}"
  exit 0
fi
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
if ! "$tool" --dry-run --Werror "${sources[@]}" 2>"$report"; then
  mapfile -t unlaid < <(grep -E '^[^ ].*: (error|warning):' "$report" | cut -d: -f1 | sort -u)
  printf 'not laid out as .clang-format says: %s\n' "${unlaid[@]:0:20}" >&2
  [ ${#unlaid[@]} -le 20 ] || echo "... and $((${#unlaid[@]} - 20)) more" >&2
  echo "check-format: run 'bash scripts/check-format.sh --fix' to lay them out" >&2
  exit 1
fi
echo "check-format: ${#sources[@]} sources laid out as .clang-format says"
