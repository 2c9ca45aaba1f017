#!/usr/bin/env bash
# The build's target graph has no cycle, natively and in the browser build (when Emscripten is
# installed): each is configured afresh in a temporary folder, its graph written by
# `cmake --graphviz` and read by acyclic_target_graph.py.
#   bash target_graph_test.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

graph() {  # name, then cmake's further arguments
  local name="$1"
  shift
  if ! cmake -S "$source_dir" -B "$work/$name" -G Ninja --graphviz="$work/$name.dot" "$@" >"$work/$name.log" 2>&1; then
    cat "$work/$name.log"
    echo "the $name build did not configure"
    return 1
  fi
  echo "the $name build:"
  python3 "$here/acyclic_target_graph.py" "$work/$name.dot"
}

graph native
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
if [ -f "$toolchain" ]; then
  graph web -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_TESTING=OFF
else
  echo "the web build: Emscripten is not installed, not checked"
fi
