#!/usr/bin/env bash
# Runs each fuzz target for a bounded time (FUZZ_SECONDS, default 45 s each here), then builds
# everything and runs every test suite, plain and under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
FUZZ_SECONDS="${FUZZ_SECONDS:-45}" bash scripts/fuzz.sh
cmake --workflow --preset dev
cmake --workflow --preset asan
