// Opens arbitrary bytes as a save file: the store must keep a bad file aside and start fresh, or read
// whatever the file holds, and never crash.
#include "engine/core/log.h"
#include "engine/store/kv_store.h"
#include "engine/store/store_error.h"
#include "engine/store/temp_folder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& work_dir() {
    static const fs::path dir = engine::make_temp_folder("kolva-fuzz-store");
    return dir;
}

void read_everything(const engine::kv_store& store) {
    for (const std::string& key : store.keys()) {
        switch (store.type_of(key).value_or(engine::value_type::whole)) {
        case engine::value_type::whole:
            store.get_int(key);
            break;
        case engine::value_type::real:
            store.get_float(key);
            break;
        case engine::value_type::boolean:
            store.get_bool(key);
            break;
        case engine::value_type::text:
            store.get_string(key);
            break;
        case engine::value_type::text_list:
            store.get_string_list(key);
            break;
        case engine::value_type::record:
            store.get_record(key);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::set_log_sink([](engine::log_level, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = work_dir() / "kolva_data.sqlite";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        engine::kv_store store = engine::kv_store::open(file);
        read_everything(store);
        store.set_string_list("ar_useEquipDefName", {"equip_hammer_01_01", ""});
        read_everything(store);
    } catch (const engine::store_error&) {
        // A file that cannot be set aside is reported, not a crash.
    }
    for (const auto& entry : fs::directory_iterator(work_dir())) fs::remove_all(entry.path());
    return 0;
}
