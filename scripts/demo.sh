#!/usr/bin/env bash
# Builds what the demo needs and runs it through the stand-in host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target shader_defaults
./build/dev/examples/shader_defaults/shader_defaults
