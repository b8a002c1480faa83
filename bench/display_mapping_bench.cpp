// The bare arithmetic of the display mapping for one colour: mapping plus the final clamp,
// without any host call. The baseline the node's whole evaluation is to be compared with.
#include "clamp_value.h"
#include "map_by_hls.h"
#include "map_by_rgb.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

namespace {

std::vector<MFloatVector> energies() {
    std::mt19937 random(11u);
    std::uniform_real_distribution<float> uniform(0.0f, 4.0f);
    std::vector<MFloatVector> result(1024);
    for (MFloatVector& e : result)
        e = MFloatVector(uniform(random), uniform(random), uniform(random));
    return result;
}

template <typename Mapping> void runMapping(benchmark::State& state, Mapping mapping) {
    const std::vector<MFloatVector> input = energies();
    float scale = 0.5f / 0.5f;
    float inverseGamma = 1.0f / 2.5f;
    float contrast = 0.1f;
    float brightness = -0.05f;
    const MFloatVector black(0, 0, 0);
    const MFloatVector white(1, 1, 1);
    std::size_t i = 0;
    for (auto _ : state) {
        MFloatVector mapped(0, 0, 0);
        mapping(input[i], scale, inverseGamma, contrast, brightness, mapped);
        benchmark::DoNotOptimize(qel::clampColor(mapped, black, white));
        i = (i + 1) & (input.size() - 1);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_DisplayMapping_HLS(benchmark::State& state) {
    runMapping(state, qel::mapByHLS);
}
BENCHMARK(BM_DisplayMapping_HLS);

void BM_DisplayMapping_RGB(benchmark::State& state) {
    runMapping(state, qel::mapByRGB);
}
BENCHMARK(BM_DisplayMapping_RGB);

} // namespace
