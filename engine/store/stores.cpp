/*
 * Opens the save file and the preferences as two separate databases in one folder, lists the files
 * they set aside and empties both on request.
 */
#include "engine/store/stores.h"

namespace engine {

stores::stores(const std::filesystem::path& dir, std::string_view vfs)
    : data(kv_store::open(dir / data_file_name, vfs)),
      preferences(kv_store::open(dir / preferences_file_name, vfs)) {}

std::vector<std::filesystem::path> stores::kept_aside() const {
    std::vector<std::filesystem::path> result;
    for (const kv_store* store : {&data, &preferences})
        if (store->kept_aside()) result.push_back(*store->kept_aside());
    return result;
}

void stores::clear_all() {
    data.delete_all();
    preferences.delete_all();
    // Reached only when both deletions succeeded, since a failed one throws.
    data.checkpoint();
    preferences.checkpoint();
}

} // namespace engine
