#include "engine/store/stores.h"

namespace engine {

stores::stores(const std::filesystem::path& dir)
    : data(kv_store::open(dir / data_file_name)), preferences(kv_store::open(dir / preferences_file_name)) {}

std::vector<std::filesystem::path> stores::kept_aside() const {
    std::vector<std::filesystem::path> result;
    for (const kv_store* store : {&data, &preferences})
        if (store->kept_aside()) result.push_back(*store->kept_aside());
    return result;
}

bool stores::clear_all() {
    const bool data_cleared = data.delete_all() && data.checkpoint();
    const bool preferences_cleared = preferences.delete_all() && preferences.checkpoint();
    return data_cleared && preferences_cleared;
}

} // namespace engine
