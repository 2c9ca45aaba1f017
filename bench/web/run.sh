#!/usr/bin/env bash
# The web page's figures (bench/README.md): `make bench-web` builds the page and runs this.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/test-web.sh --install-only
export WEB_DIR=${WEB_DIR:-$PWD/build/web}
export NODE_PATH=$PWD/tests/web/node_modules
echo "== the course page in headless Chromium"
exec node bench/web/page_bench.mjs
