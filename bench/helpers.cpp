// Costs of the formatting and stat helpers that run while the field is busy: damage numbers, status texts,
// stat recomputation and weighted drops.
#include <benchmark/benchmark.h>

#include "engine/core/random.h"
#include "engine/text/format.h"
#include "game/core/stats.h"
#include "game/local/localStr.h"
#include "game/util/verse.h"

namespace {

void BM_ToTextOneDecimal(benchmark::State& state) {
    float v = 12.25f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::to_text(v, "0.#"));
        // The value moves on by 0.37 each pass, so the digits to format vary: 12.25, then about
        // 12.62, then about 12.99.
        v += 0.37f;
    }
}
BENCHMARK(BM_ToTextOneDecimal);

void BM_ComposeTwoArguments(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(engine::compose("{0} ({1}/{2})", {"ad", ++n, 5}));
}
BENCHMARK(BM_ComposeTwoArguments);

void BM_HexByte(benchmark::State& state) {
    int n = 0;
    // The mask keeps the argument within one byte: n runs 1, 2 and on to 255, then 256 gives 0 and
    // the cycle repeats.
    for (auto _ : state) benchmark::DoNotOptimize(engine::to_text(++n & 0xff, "X2"));
}
BENCHMARK(BM_HexByte);

void BM_StatsDescFullBlock(benchmark::State& state) {
    kolva::localStr::setTable({{"stat_hp", "HP"}, {"stat_dmg_phy", "Damage"}});
    kolva::stats s;
    // Fills the block through the member pointers in stats_fields, so a field added to that table
    // is covered here without a change.
    for (const auto& f : kolva::stats_fields) s.*f.member = 0.35f;
    for (auto _ : state) benchmark::DoNotOptimize(s.desc());
}
BENCHMARK(BM_StatsDescFullBlock);

void BM_AddOtherStatsTwelveBlocks(benchmark::State& state) {
    std::vector<kolva::stats> blocks(12);
    for (auto& b : blocks) b.hp = 1;
    for (auto _ : state) {
        // A fresh total each pass keeps one sum from running into the next; its construction is
        // therefore part of the measured time.
        kolva::stats total;
        total.addOtherStats(blocks);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_AddOtherStatsTwelveBlocks);

void BM_RandomWeightIndexFourGrades(benchmark::State& state) {
    engine::shared_random().reseed(1);
    // The weights add up to 100, so each can be read as a percentage.
    const std::vector<float> weights{60, 30, 9, 1};
    for (auto _ : state) benchmark::DoNotOptimize(kolva::verse::randomWeightIndex(weights));
}
BENCHMARK(BM_RandomWeightIndexFourGrades);

} // namespace
