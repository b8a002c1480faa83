#!/usr/bin/env bash
# Builds the batch host and the plug-ins, then runs the demo script through it: both plug-ins
# and the stand-in texture nodes loaded, a texture feeding the shader through the display
# mapping and the tone curve, the one-per-scene settings node, save and reopen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target qelhost QEL_fluxSurface QEL_radiosityGlobals QEL_upstreamNodes \
    make_energy_map
mkdir -p build/demo
./build/dev/examples/energy_maps/make_energy_map --tone-curve build/demo/room_curve.tcv build/demo/room.exr
MAYA_SCRIPT_PATH=examples/scripts ./build/dev/tools/qelhost/qelhost examples/demo.mel
echo "Pictures: build/demo/room_*.png; contact sheet: build/demo/room_contact_sheet.png"
