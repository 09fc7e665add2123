// The cost of granting a store purchase: the receipt's HMAC-SHA-256 checked, the ledger looked up, and the
// diamonds with the ledger entry written in one store transaction (on a real store file in a temporary
// folder), then the acknowledgement. Also the signature check alone, and a chest's grant of three items.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "engine/store/stores.h"
#include "game/data/DataBase.h"
#include "game/data/gacha.h"
#include "game/data/storage.h"
#include "game/game_classes.h"
#include "game/services/offline_store.h"
#include "game/services/purchase_manager.h"
#include "game/services/receipt_signer.h"

namespace {

namespace fs = std::filesystem;

struct store_folder {
    fs::path dir;
    std::unique_ptr<engine::stores> stores;
    store_folder() {
        dir = fs::temp_directory_path() / ("kolva-bench-purchase-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        stores = std::make_unique<engine::stores>(dir);
        kolva::storage::attach(stores.get());
        engine::set_log_sink([](engine::log_level, std::string_view) {});
    }
    ~store_folder() {
        kolva::storage::detach();
        stores.reset();
        fs::remove_all(dir);
    }
};

void purchase_grant(benchmark::State& state) {
    store_folder f;
    kolva::purchase_manager pm;
    pm.useService(std::make_unique<kolva::offline_store>()); // acknowledgements go nowhere
    const kolva::receipt_signer signer(f.stores->preferences);
    long long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const kolva::store_receipt r = signer.sign("dia1", "bench-" + std::to_string(++n), 1);
        state.ResumeTiming();
        if (!pm.getPurchaseReward(r)) state.SkipWithError("not granted");
        // Keep the balance from reaching its ceiling.
        if (n % 1000 == 0) kolva::DataBase::dia(0);
    }
}
BENCHMARK(purchase_grant)->Unit(benchmark::kMicrosecond);

void receipt_verify(benchmark::State& state) {
    store_folder f;
    const kolva::receipt_signer signer(f.stores->preferences);
    const kolva::store_receipt r = signer.sign("dia1", "bench-1", 1);
    for (auto _ : state) benchmark::DoNotOptimize(signer.verify(r));
}
BENCHMARK(receipt_verify)->Unit(benchmark::kMicrosecond);

void chest_grant(benchmark::State& state) {
    store_folder f;
    kolva::register_game_classes();
    const engine::content_library content(fs::path(__FILE__).parent_path().parent_path() / "content");
    kolva::DataBase::defSetup(content);
    const auto chests = kolva::gacha::drawEquip(kolva::equip::en_part::weapon, 3, 1);
    for (auto _ : state) {
        kolva::DataBase::dia(1000);
        if (!kolva::gacha::grant(chests, 750, "equipType_weapon")) state.SkipWithError("not granted");
    }
}
BENCHMARK(chest_grant)->Unit(benchmark::kMicrosecond);

} // namespace
