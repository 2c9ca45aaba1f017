#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it: the files it holds, its Depends
# (from the programs, without SDL) and Recommends, and that lintian finds no error.
# Usage: package_test.sh BUILD_DIR EXPECTED_FILE_LIST
set -euo pipefail
export LC_ALL=C
build=$1
expected=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if ! (cd "$build" && cpack -G DEB -B "$out/work" -D CPACK_OUTPUT_FILE_PREFIX="$out") >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
debs=("$out"/zeft_*.deb)
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort >"$out/files"
diff -u "$expected" "$out/files"

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
# The terminal front-end reads only the terminfo database: libtinfo, not the curses screen.
for needed in libc6 libtinfo6; do
  [[ $depends == *"$needed"* ]] || { echo "Depends lacks $needed"; exit 1; }
done
[[ $depends != *sdl* ]] || { echo "SDL is loaded only when needed: it belongs in Recommends"; exit 1; }
[[ $recommends == "libasound2, libsdl2-2.0-0, console-cyrillic" ]] || { echo "unexpected Recommends"; exit 1; }

echo "Installed size: $(dpkg-deb -f "$deb" Installed-Size) KiB; package: $(stat -c %s "$deb") bytes"
lintian --fail-on error "$deb"
