#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when any is missing.
# As root it runs apt-get; otherwise it prints the exact command to run and stops.
# With --course, only what building the course itself needs (`make run`).
set -euo pipefail

course_packages=(
  cmake ninja-build gcc g++ make pkg-config
  libncurses-dev
  libsdl2-dev
  libtomlplusplus-dev libcli11-dev
  console-cyrillic
)
packages=(
  "${course_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev libasound2-dev
  clang libclang-rt-14-dev clang-format-14 clang-tidy-14
  xvfb xauth libx11-dev libxtst-dev
  dpkg-dev lintian
  emscripten node-acorn nodejs chromium
)
# The browser tests' npm: Debian's package, unless a node installation brought its own.
command -v npm >/dev/null 2>&1 || packages+=(npm)
if [ "${1:-}" = "--course" ]; then
  packages=("${course_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are needed to build the course and are missing: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
