// What the game's data costs: reading every definition table and the localisation table at start-up, and
// one saved progress value read or written during play (saved values are never cached).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/scene/content.h"
#include "engine/store/stores.h"
#include "engine/store/temp_folder.h"
#include "game/data/CSVReader.h"
#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "game/data/xmlUtil.h"
#include "game/game_classes.h"

namespace {

namespace fs = std::filesystem;

// The content folder beside this file's folder.
const engine::content_library& content() {
    static const engine::content_library c(fs::path(__FILE__).parent_path().parent_path() / "content");
    return c;
}

// Stores in a folder of their own, attached as the game's, removed afterwards.
class bench_stores {
public:
    bench_stores() {
        dir_ = engine::make_temp_folder("kolva-bench-data");
        stores_ = std::make_unique<engine::stores>(dir_);
        kolva::storage::attach(stores_.get());
    }
    ~bench_stores() {
        kolva::storage::detach();
        stores_.reset();
        fs::remove_all(dir_);
    }
    engine::kv_store& data() { return stores_->data; }

private:
    fs::path dir_;
    std::unique_ptr<engine::stores> stores_;
};

// Start-up: the eight definition tables into records, the drop weights and the localisation table.
void BM_LoadAllTables(benchmark::State& state) {
    kolva::register_game_classes();
    for (auto _ : state) {
        kolva::DataBase::defSetup(content());
        auto drops = kolva::CSVReader::ReadFloat(content(), "equipDropPer");
        auto strings = kolva::CSVReader::Read(content(), "local/localStr");
        benchmark::DoNotOptimize(drops.data());
        benchmark::DoNotOptimize(strings.data());
    }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

// The localisation table alone: the largest comma-separated table.
void BM_ReadLocalisationTable(benchmark::State& state) {
    const std::string text = content().read_text("local/localStr", ".csv");
    for (auto _ : state) {
        auto rows = kolva::CSVReader::ReadText(text);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadLocalisationTable)->Unit(benchmark::kMillisecond);

// The eight XML definition tables alone, without the database's sorting.
void BM_ParseDefinitionTables(benchmark::State& state) {
    kolva::register_game_classes();
    const char* tables[] = {"common",     "equip_hammer", "equip_head", "equip_body",
                            "equip_hand", "equip_foot",   "equip_acc",  "food"};
    for (auto _ : state)
        for (const char* t : tables) {
            auto records = kolva::xmlUtil::LoadXML(content(), t);
            benchmark::DoNotOptimize(records.data());
        }
}
BENCHMARK(BM_ParseDefinitionTables)->Unit(benchmark::kMicrosecond);

// One saved property read, as every screen refresh does.
void BM_ReadSavedGold(benchmark::State& state) {
    bench_stores s;
    kolva::DataBase::gold(1234);
    for (auto _ : state) benchmark::DoNotOptimize(kolva::DataBase::gold());
}
BENCHMARK(BM_ReadSavedGold)->Unit(benchmark::kMicrosecond);

// One saved property written, as a gold pickup does; checkpointed every so many writes, off the clock,
// as the game does at its safe points.
void BM_WriteSavedGold(benchmark::State& state) {
    bench_stores s;
    std::int64_t n = 0;
    for (auto _ : state) {
        kolva::DataBase::gold(static_cast<int>(n++));
        if (n % 1000 == 0) {
            state.PauseTiming();
            s.data().checkpoint();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_WriteSavedGold)->Unit(benchmark::kMicrosecond);

} // namespace
