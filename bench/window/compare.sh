#!/usr/bin/env bash
# The window at rest in three configurations, interleaved round by round: a build of the code
# before the window drew into its own surface (SDL's default renderer), the same build with SDL's
# software renderer and no accelerated window surface, and this build. Each line is one
# window_idle.sh run.
#
#   bash bench/window/compare.sh BEFORE_BUILD_DIR [THIS_BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
before="${1:?a build of the earlier code (its course/ folder with the data files)}"
this="${2:-build/release}"
rounds="${3:-3}"
for ((r = 1; r <= rounds; r++)); do
  echo "--- round $r: SDL's default renderer (before)"
  RUNS=1 bash bench/window/window_idle.sh "$before" | tail -4
  echo "--- round $r: SDL's software renderer (before, SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)"
  WINDOW_ENV="SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0" RUNS=1 bash bench/window/window_idle.sh "$before" | tail -4
  echo "--- round $r: the window's own surface, changed cells only"
  RUNS=1 bash bench/window/window_idle.sh "$this" | tail -4
done
