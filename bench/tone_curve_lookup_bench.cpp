// Cost of one tone-curve lookup (three channels) on a 256-row table.
//   Linear:          the plain row-by-row scan, up to 255 comparisons a channel
//   Binary:          lookupToneCurve on a table whose columns are all ascending (8 steps each)
//   UnorderedTable:  lookupToneCurve on a table with no ascending column (falls back to the scan)
#include "lookup_tone_curve.h"
#include "tone_curve_table.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace {

constexpr int kRows = qel::ToneCurveTable::kRows;

// A film-like response: log energy rises with the level, a little differently per channel.
std::array<float, qel::ToneCurveTable::kValueCount> responseCurve() {
    std::array<float, qel::ToneCurveTable::kValueCount> values{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 3; ++c)
            values[qel::ToneCurveTable::index(r, c)] =
                static_cast<float>(std::log(0.001 + (1.0 + 0.1 * c) * std::pow(r / 255.0, 2.2)));
    return values;
}

// Queries fall between two thresholds of a random row per channel, so every level is equally
// likely and the scan stops on average halfway (about 128 rows a channel).
std::vector<MFloatVector>
logEnergies(const std::array<float, qel::ToneCurveTable::kValueCount>& t) {
    std::mt19937 random(7u);
    std::uniform_int_distribution<int> row(1, kRows - 2);
    const auto between = [&](int column) {
        const int r = row(random);
        return 0.5f * (t[qel::ToneCurveTable::index(r, column)] +
                       t[qel::ToneCurveTable::index(r + 1, column)]);
    };
    std::vector<MFloatVector> energies(1024);
    for (MFloatVector& e : energies)
        e = MFloatVector(between(0), between(1), between(2));
    return energies;
}

template <typename Lookup> void runLookups(benchmark::State& state, Lookup lookup) {
    const std::vector<MFloatVector> energies = logEnergies(responseCurve());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(energies[i]));
        i = (i + 1) & (energies.size() - 1);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_ToneCurveLookup_Linear(benchmark::State& state) {
    const auto values = responseCurve();
    runLookups(state,
               [&](const MFloatVector& e) { return qel::lookupToneCurveLinear(values.data(), e); });
}
BENCHMARK(BM_ToneCurveLookup_Linear);

void BM_ToneCurveLookup_Binary(benchmark::State& state) {
    const qel::ToneCurveTable table(responseCurve().data());
    if (!table.isAscending(0) || !table.isAscending(1) || !table.isAscending(2))
        state.SkipWithError("benchmark table is not ascending");
    runLookups(state, [&](const MFloatVector& e) { return qel::lookupToneCurve(table, e); });
}
BENCHMARK(BM_ToneCurveLookup_Binary);

void BM_ToneCurveLookup_UnorderedTable(benchmark::State& state) {
    auto values = responseCurve();
    for (int c = 0; c < 3; ++c) // one dip near the top spoils the order of every column
        values[qel::ToneCurveTable::index(254, c)] = -100.0f;
    const qel::ToneCurveTable table(values.data());
    runLookups(state, [&](const MFloatVector& e) { return qel::lookupToneCurve(table, e); });
}
BENCHMARK(BM_ToneCurveLookup_UnorderedTable);

} // namespace
