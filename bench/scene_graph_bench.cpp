// The host's scene at scale: creating and clearing N relays (default names), alone and wired
// as one chain; deleting every node of a chain one by one, newest first; and pulling the end
// of a freshly dirtied chain. Each should grow linearly with N (see the complexity line).
#include <qelhost/scene.h>

#include "bench_host_setup.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using qel::bench::connectOrDie;
using qel::bench::loadPlugins;
using qel::bench::orDie;
using qel::bench::plugOf;

std::vector<MObject> makeRelays(benchmark::State& state, bool chained) {
    std::vector<MObject> made;
    made.reserve(static_cast<std::size_t>(state.range(0)));
    std::string error;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        MObject relay = qelhost::createNode("qelRelay", "", &error);
        orDie(!relay.isNull(), error);
        if (chained && !made.empty()) connectOrDie(made.back(), "outColor", relay, "inputA");
        made.push_back(relay);
    }
    return made;
}

void BM_CreateAndClear(benchmark::State& state) {
    loadPlugins();
    const bool chained = state.range(1) != 0;
    for (auto _ : state) {
        std::vector<MObject> made = makeRelays(state, chained);
        made.clear();
        qelhost::clearScene();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CreateAndClear)
    ->ArgsProduct({benchmark::CreateRange(1000, 1000000, 10), {0, 1}})
    ->ArgNames({"nodes", "chained"})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Deleting one node at a time, as `delete` does: the newest first, so each deletion only
// dirties what the chain's end still feeds.
void BM_DeleteOneByOne(benchmark::State& state) {
    loadPlugins();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<MObject> made = makeRelays(state, true);
        state.ResumeTiming();
        std::string error;
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            orDie(qelhost::deleteNode(*it, &error), error);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeleteOneByOne)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A change at the head of a chain: one dirty pass down the chain, then one pull of its end.
void BM_DirtyAndPullChain(benchmark::State& state) {
    loadPlugins();
    std::vector<MObject> made = makeRelays(state, true);
    const MPlug head = plugOf(made.front(), "inputB");
    const MPlug end = plugOf(made.back(), "outColor");
    float value = 0.0f;
    for (auto _ : state) {
        value += 1.0f;
        orDie(qelhost::setFloat3(head, value, 0.0f, 0.0f), "setFloat3");
        orDie(static_cast<bool>(qelhost::evaluate(end)), "evaluate");
    }
    made.clear();
    qelhost::clearScene();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DirtyAndPullChain)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
