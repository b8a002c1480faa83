// Pixels per second of shading an energy map through the float texture -> shader network
// of the stand-in host (set the pixel's energy, pull outColor, read it), on each path of
// the shader. The file reading and writing are timed against oiiotool by
// speed_report.sh.
#include "shade_energy_map.h"

#include <qel/tone_curve_producer_api.h>
#include <qelhost/commands.h>
#include <qelhost/plugins.h>
#include <qelhost/scene.h>

#include <maya/MFnDependencyNode.h>

#include "bench_host_setup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using qel::bench::loadPlugins;
using qel::bench::orDie;
using qel::bench::plugOf;
namespace n = qel::names;

// 512 x 512, energies from 1e-3 to 1e4 across, tinted down the rows.
const qel::imaging::EnergyImage& benchMap() {
    static const qel::imaging::EnergyImage map = [] {
        qel::imaging::EnergyImage m;
        m.width = m.height = 512;
        m.rgb.resize(3 * m.pixelCount());
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                const auto e = static_cast<float>(std::pow(10.0, -3.0 + 7.0 * x / (m.width - 1)));
                const float t = static_cast<float>(y) / static_cast<float>(m.height - 1);
                float* p = m.pixel(static_cast<std::size_t>(y) * m.width + x);
                p[0] = e;
                p[1] = e * (0.5f + 0.5f * t);
                p[2] = e * (1.0f - 0.5f * t);
            }
        return m;
    }();
    return map;
}

enum Path { kDisplay, kToneCurve, kTextureOff };

void BM_ShadeEnergyMap(benchmark::State& state) {
    loadPlugins();
    qelhost::clearScene();
    std::string error;
    const MObject texture = qelhost::createNode(n::kFloatTextureType, "texture", &error);
    const MObject shader = qelhost::createNode(n::kFluxSurfaceType, "shader", &error);
    orDie(qelhost::connect(plugOf(texture, n::kTextureOutColor), plugOf(shader, n::kInputEnergy),
                           false, &error),
          error);
    const auto path = static_cast<Path>(state.range(0));
    if (path == kToneCurve) {
        const auto reg = qel::findToneCurveProducer([](const char* symbol) {
                             return qelhost::pluginSymbol(n::kFluxSurfacePlugin, symbol);
                         }).registerTable;
        float rows[768];
        for (int row = 0; row < 256; ++row)
            for (int c = 0; c < 3; ++c)
                rows[3 * row + c] = static_cast<float>(row - 128) * 0.05f;
        plugOf(shader, n::kUseToneCurve).setValue(true);
        plugOf(shader, n::kCurveTable).setValue(reg(rows, 768));
    }
    if (path == kTextureOff) plugOf(texture, n::kFloatTextureSwitch).setValue(0);

    const qel::imaging::EnergyImage& map = benchMap();
    qel::imaging::EnergyImage picture;
    for (auto _ : state) {
        orDie(qel::imaging::shadeEnergyImage("shader", map, picture, &error), error);
        benchmark::DoNotOptimize(picture.rgb.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(map.pixelCount()));
    qelhost::clearScene();
}
BENCHMARK(BM_ShadeEnergyMap)
    ->Arg(kDisplay)
    ->Arg(kToneCurve)
    ->Arg(kTextureOff)
    ->ArgNames({"path"})
    ->Unit(benchmark::kMillisecond);

} // namespace
