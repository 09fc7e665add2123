#include "game/data/saveableDef.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/store/store_error.h"
#include "game/data/storage.h"

namespace kolva {

const engine::class_desc& saveableDef::static_desc() {
    static const engine::class_desc d = engine::describe<saveableDef>("saveableDef").base<def>().done();
    return d;
}

void saveableDef::save() {
    // A plain record has nothing of its own to save, and its key would overwrite a balance.
    if (type() == en_type::def) return;
    engine::record r;
    writeSaved(r);
    engine::kv_store& data = storage::data();
    try {
        data.set_record(saveCode(), r);
    } catch (const engine::store_write_error&) {
        // Back to what the file holds, or to the table's values while it holds nothing of this record.
        readSaved(data.has_key(saveCode()) ? data.get_record(saveCode()) : tableValues_);
        throw;
    }
}

void saveableDef::load() {
    if (type() == en_type::def) return;
    engine::kv_store& data = storage::data();
    if (!data.has_key(saveCode())) {
        tableValues_.clear();
        writeSaved(tableValues_);
        return;
    }
    readSaved(data.get_record(saveCode()));
}

bool saveableDef::readInt(const engine::record& in, std::string_view name, int& out) {
    const auto it = in.find(name);
    if (it == in.end()) return false;
    const auto* v = std::get_if<std::int64_t>(&it->second);
    if (!v) {
        engine::log_warning("saved property \"" + std::string(name) +
                            "\" is not a whole number; kept the table value");
        return false;
    }
    out = static_cast<int>(
        std::clamp<std::int64_t>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
}

} // namespace kolva
