#!/usr/bin/env bash
# Builds everything and runs every test suite, plain and under the sanitizers, then each
# fuzz target for a bounded time (FUZZ_SECONDS, default 45 s each here).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --workflow --preset dev
cmake --workflow --preset asan
FUZZ_SECONDS="${FUZZ_SECONDS:-45}" bash scripts/fuzz.sh
