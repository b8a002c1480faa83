#!/usr/bin/env bash
# Builds everything and runs every test suite, plain and under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --workflow --preset dev
cmake --workflow --preset asan
