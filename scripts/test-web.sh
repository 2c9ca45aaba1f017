#!/usr/bin/env bash
# The browser tests: the built page (build/web) in headless Chromium, driven by playwright-core
# from npm at the version the committed lock file pins (installed here with `npm ci`, once per
# lock file change). Needs the release build's reference renderer and the web build.
#   bash scripts/test-web.sh [--install-only]
set -euo pipefail
cd "$(dirname "$0")/.."

tests=tests/web
stamp=$tests/node_modules/.zeft-lock
if [ ! -f "$tests/node_modules/playwright-core/package.json" ] || [ ! -f "$stamp" ] ||
   ! cmp -s "$tests/package-lock.json" "$stamp"; then
  (cd "$tests" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  cp "$tests/package-lock.json" "$stamp"
fi
[ "${1:-}" = "--install-only" ] && exit 0

export WEB_DIR=${WEB_DIR:-$PWD/build/web}
export REFERENCE_RENDER=${REFERENCE_RENDER:-$PWD/build/release/tests/web/web_reference_render}
cd "$tests"
exec node --test --test-concurrency=1 ./*.test.mjs
