#pragma once
// What the game benchmarks share: the shipped content and a save store of their own.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/scene/content.h"
#include "engine/store/stores.h"
#include "engine/store/temp_folder.h"
#include "game/data/storage.h"

namespace kolva_bench {

// The content folder beside the benchmarks' sources.
inline const engine::content_library& shipped_content() {
    static const engine::content_library c(std::filesystem::path(__FILE__).parent_path().parent_path() /
                                           "content");
    return c;
}

// A save store in a fresh temporary folder, attached for the game while it lives and removed when it goes.
struct scratch_store {
    std::filesystem::path dir;
    std::unique_ptr<engine::stores> stores;

    explicit scratch_store(const std::string& name) : dir(engine::make_temp_folder("kolva-bench-" + name)) {
        stores = std::make_unique<engine::stores>(dir.string());
        kolva::storage::attach(stores.get());
    }
    ~scratch_store() {
        kolva::storage::detach();
        stores.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    scratch_store(const scratch_store&) = delete;
    scratch_store& operator=(const scratch_store&) = delete;
};

} // namespace kolva_bench
