#!/usr/bin/env bash
# The optional references of the benchmarks, not needed by the build or the tests: GNU Typist (its
# first screen is a start-up reference) and strace (the speaker's file opens are counted with it).
# bench/run.sh measures without them and says so.
set -euo pipefail
apt-get install -y --no-install-recommends gtypist strace ||
  { apt-get update && apt-get install -y --no-install-recommends gtypist strace; }
