// The save-file store's costs: what one saved value costs the frame that writes or reads it, and what a
// checkpoint at a safe point costs.
#include "engine/store/kv_store.h"
#include "engine/store/temp_folder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// A store in a folder of its own, removed afterwards.
class bench_store {
public:
    bench_store() {
        dir_ = engine::make_temp_folder("kolva-bench");
        store.emplace(engine::kv_store::open(dir_ / "kolva_data.sqlite"));
    }
    ~bench_store() {
        store.reset();
        fs::remove_all(dir_);
    }
    // The game checkpoints at safe points; do the same every so many writes, off the clock, so the log does
    // not grow without bound over a long run.
    void checkpoint_now_and_then(benchmark::State& state, std::int64_t done) {
        if (done % 1000 != 0) return;
        state.PauseTiming();
        store->checkpoint();
        state.ResumeTiming();
    }
    std::optional<engine::kv_store> store;

private:
    fs::path dir_;
};

void BM_set_int(benchmark::State& state) {
    bench_store bench;
    std::int64_t gold = 0;
    for (auto _ : state) {
        bench.store->set_int("gold", ++gold);
        bench.checkpoint_now_and_then(state, gold);
    }
}
BENCHMARK(BM_set_int);

void BM_get_int(benchmark::State& state) {
    bench_store bench;
    bench.store->set_int("gold", 1234);
    bench.store->checkpoint();
    for (auto _ : state) benchmark::DoNotOptimize(bench.store->get_int("gold"));
}
BENCHMARK(BM_get_int);

// The equipped names: six strings, as the inventory writes them.
void BM_set_string_list(benchmark::State& state) {
    bench_store bench;
    const std::vector<std::string> names{"equip_hammer_01_01", "equip_head_02_03", "", "equip_hand_01_02", "", ""};
    std::int64_t done = 0;
    for (auto _ : state) {
        bench.store->set_string_list("ar_useEquipDefName", names);
        bench.checkpoint_now_and_then(state, ++done);
    }
}
BENCHMARK(BM_set_string_list);

void BM_get_string_list(benchmark::State& state) {
    bench_store bench;
    bench.store->set_string_list("ar_useEquipDefName", {"equip_hammer_01_01", "", "", "", "", ""});
    for (auto _ : state) benchmark::DoNotOptimize(bench.store->get_string_list("ar_useEquipDefName"));
}
BENCHMARK(BM_get_string_list);

// One equipment record: its reinforcement level and count.
void BM_set_record(benchmark::State& state) {
    bench_store bench;
    std::int64_t count = 0;
    for (auto _ : state) {
        bench.store->set_record("equip_head_02_03", {{"reinforceLv", std::int64_t{3}}, {"count", ++count}});
        bench.checkpoint_now_and_then(state, count);
    }
}
BENCHMARK(BM_set_record);

// A checkpoint after the given number of one-key writes.
void BM_checkpoint(benchmark::State& state) {
    bench_store bench;
    std::int64_t gold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::int64_t i = 0; i < state.range(0); ++i) bench.store->set_int("gold", ++gold);
        state.ResumeTiming();
        bench.store->checkpoint();
    }
}
BENCHMARK(BM_checkpoint)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Opening an existing store of a few hundred records (the file check reads all of it).
void BM_open(benchmark::State& state) {
    bench_store bench;
    for (int i = 0; i < 300; ++i)
        bench.store->set_record("equip_" + std::to_string(i),
                                {{"reinforceLv", std::int64_t{1}}, {"count", std::int64_t{i}}});
    const fs::path path = bench.store->path();
    bench.store.reset();
    for (auto _ : state) benchmark::DoNotOptimize(engine::kv_store::open(path));
    bench.store.emplace(engine::kv_store::open(path));
}
BENCHMARK(BM_open)->Unit(benchmark::kMicrosecond);

} // namespace
