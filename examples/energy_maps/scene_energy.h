// A scene-like energy map for demos and timing: the inside of a small room seen through
// its open front, lit by a bright panel in the ceiling. A red left wall and a blue-green
// right wall bounce coloured light onto the floor, a block on the floor casts a deep
// shadow, and the panel itself is in view: some seven orders of magnitude in all.
#pragma once

#include "energy_image.h"

namespace qel::examples {

// The same map for the same size, on every machine: no randomness, one thread.
qel::imaging::EnergyImage makeSceneEnergy(int width, int height);

} // namespace qel::examples
