#pragma once
// The game's two stores, side by side in the data directory: the save file with the player's progress and
// the preferences (small per-install values: whole numbers and strings).
#include "engine/store/kv_store.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

class stores {
public:
    static constexpr std::string_view data_file_name = "kolva_data.sqlite";
    static constexpr std::string_view preferences_file_name = "preferences.sqlite";

    // Opens both stores in dir (which must exist), creating their files when missing. Throws store_error.
    // vfs names the SQLite file layer, as kv_store::open takes it.
    explicit stores(const std::filesystem::path& dir, std::string_view vfs = {});

    kv_store data;        // the save file: every value type
    kv_store preferences; // whole numbers and strings

    // Files found unusable when the stores opened, now under their new names: the player is told.
    std::vector<std::filesystem::path> kept_aside() const;
    // Forgets every saved value and preference (the developers' reset). Throws store_write_error on failure.
    void clear_all();
};

} // namespace engine
