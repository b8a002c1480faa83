// The shader's compute per call through the stand-in host on the canonical graph (float
// texture -> shader), for each path, beside the bare arithmetic of the same mapping; and
// the upstream search on chains of diamonds (2^k paths, k + 1 nodes per level).
#include "display_mapping.h"
#include "tone_curve_mapping.h"
#include "tone_curve_registry.h"
#include "upstream_search.h"

#include <qel/tone_curve_producer_api.h>
#include <qelhost/plugins.h>
#include <qelhost/scene.h>

#include <maya/MFnDependencyNode.h>

#include "bench_host_setup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using qel::bench::connectOrDie;
using qel::bench::loadPlugins;
using qel::bench::plugOf;
namespace n = qel::names;

enum Path { kPassThrough, kDisplay, kToneCurve };

// The canonical graph in a new scene: a float texture feeding the shader's InputEnergy.
void canonicalGraph(MObject& tex, MObject& shader) {
    loadPlugins();
    qelhost::clearScene();
    std::string error;
    tex = qelhost::createNode(n::kFloatTextureType, "", &error);
    shader = qelhost::createNode(n::kFluxSurfaceType, "", &error);
    connectOrDie(tex, n::kTextureOutColor, shader, n::kInputEnergy);
}

void BM_ShaderCompute(benchmark::State& state) {
    MObject tex, shader;
    canonicalGraph(tex, shader);
    const MPlug energy = plugOf(tex, n::kTextureEnergy);
    energy.child(0).setValue(2.0f);
    energy.child(1).setValue(1.0f);
    energy.child(2).setValue(4.0f);
    const auto path = static_cast<Path>(state.range(0));
    if (path == kPassThrough) plugOf(shader, n::kShaderOn).setValue(false);
    int handle = 0;
    if (path == kToneCurve) {
        const auto reg = qel::findToneCurveProducer([](const char* symbol) {
                             return qelhost::pluginSymbol(n::kFluxSurfacePlugin, symbol);
                         }).registerTable;
        float rows[768];
        for (int i = 0; i < 768; ++i)
            rows[i] = static_cast<float>(i / 3 - 128) * 0.05f;
        handle = reg(rows, 768);
        plugOf(shader, n::kUseToneCurve).setValue(true);
        plugOf(shader, n::kCurveTable).setValue(handle);
    }
    const MPlug out = plugOf(shader, n::kOutColor);
    qelhost::evaluate(out); // inputs clean from here on: each call measures compute alone
    for (auto _ : state)
        benchmark::DoNotOptimize(qelhost::compute(out));
    qelhost::clearScene();
}
BENCHMARK(BM_ShaderCompute)->Arg(kPassThrough)->Arg(kDisplay)->Arg(kToneCurve)->ArgNames({"path"});

// One pixel of shading as the shading loop drives it, on the display path: the texture's
// energy set (the dirty pass), the shader's outColor pulled (texture and shader compute) and
// read. Links no image library, so it runs under callgrind.
void BM_ShadePixel(benchmark::State& state) {
    MObject tex, shader;
    canonicalGraph(tex, shader);
    const MPlug energy = plugOf(tex, n::kTextureEnergy);
    const MPlug out = plugOf(shader, n::kOutColor);
    float rgb[3] = {0, 0, 0};
    float e = 1.0f;
    for (auto _ : state) {
        e = e < 1e4f ? e * 1.01f : 1e-3f;
        qelhost::setFloat3(energy, e, 0.5f * e, 2.0f * e);
        qelhost::evaluate(out);
        qelhost::getFloat3(out, rgb);
        benchmark::DoNotOptimize(rgb);
    }
    qelhost::clearScene();
}
BENCHMARK(BM_ShadePixel);

// The arithmetic of the display path alone, on the default settings: the mapping's
// parameters made from the settings and applied, as compute does per call.
void BM_BareDisplayArithmetic(benchmark::State& state) {
    MFloatVector energy(2, 1, 4);
    const qel::DisplaySettings settings; // the node's defaults
    for (auto _ : state) {
        benchmark::DoNotOptimize(energy);
        benchmark::DoNotOptimize(qel::DisplayMapping(settings).apply(energy));
    }
}
BENCHMARK(BM_BareDisplayArithmetic);

void BM_BareToneCurveArithmetic(benchmark::State& state) {
    float rows[768];
    for (int i = 0; i < 768; ++i)
        rows[i] = static_cast<float>(i / 3 - 128) * 0.05f;
    auto& registry = qel::ToneCurveRegistry::instance();
    const int handle = registry.registerTable(rows);
    const auto table = registry.acquire(handle);
    MFloatVector energy(2, 1, 4);
    const qel::ToneCurveSettings settings; // the node's defaults
    for (auto _ : state) {
        benchmark::DoNotOptimize(energy);
        benchmark::DoNotOptimize(qel::ToneCurveMapping(settings, *table).apply(energy));
    }
    registry.release(handle);
}
BENCHMARK(BM_BareToneCurveArithmetic);

// Above a chain of k diamonds: a full search (for a type that is not there), and the
// shader's one walk for its three types (the float texture at the top, no survey shader, so
// it too walks everything).
enum Walk { kOneType, kShaderTypes };

void BM_UpstreamSearchDiamonds(benchmark::State& state) {
    loadPlugins();
    qelhost::clearScene();
    std::string error;
    MObject above = qelhost::createNode(n::kFloatTextureType, "", &error);
    for (int k = 0; k < state.range(0); ++k) {
        MObject diamond = qelhost::createNode("qelRelay", "", &error);
        connectOrDie(above, "outColor", diamond, "inputA");
        connectOrDie(above, "outColor", diamond, "inputB");
        above = diamond;
    }
    MObject target = qelhost::createNode("qelRelay", "", &error);
    connectOrDie(above, "outColor", target, "inputA");
    const MPlug start = plugOf(target, "inputA");
    static const char* const kTypes[] = {"QEL_floatTexture", "QEL_hdriTexture", "QEL_surveyShader"};
    MObject found[3];
    for (auto _ : state) {
        if (state.range(1) == kOneType)
            benchmark::DoNotOptimize(qel::findUpstreamNode(start, "QEL_surveyShader", false, true));
        else
            qel::findUpstreamNodes(start, kTypes, 3, 1u | 4u, found, false, true);
    }
    state.SetComplexityN(state.range(0));
    qelhost::clearScene();
}
BENCHMARK(BM_UpstreamSearchDiamonds)
    ->ArgsProduct({{5, 10, 20, 40, 80, 160}, {kOneType}})
    ->ArgNames({"diamonds", "walk"})
    ->Complexity(benchmark::oN);
BENCHMARK(BM_UpstreamSearchDiamonds)
    ->Name("BM_ShaderWalkDiamonds")
    ->ArgsProduct({{5, 10, 20, 40, 80, 160}, {kShaderTypes}})
    ->ArgNames({"diamonds", "walk"})
    ->Complexity(benchmark::oN);

} // namespace
