#pragma once
// The game's world holding the database over fresh stores in a temporary data folder: the controller (level
// tables), the field toolbox (grade colours), the database, the inventory and the message pop-up. restart()
// closes everything and opens it again on the same folder, as a new run would.
#include <filesystem>
#include <map>
#include <string>

#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "support/game_world.h"

namespace data_test {

// Every saved key of a store with its type and value as text, to compare a store before and after.
inline std::map<std::string, std::string> saved(const engine::kv_store& s) {
    std::map<std::string, std::string> out;
    for (const std::string& key : s.keys()) {
        std::string v;
        switch (s.type_of(key).value_or(engine::value_type::whole)) {
        case engine::value_type::whole:
            v = "int " + std::to_string(s.get_int(key));
            break;
        case engine::value_type::real:
            v = "float " + std::to_string(s.get_float(key));
            break;
        case engine::value_type::boolean:
            v = s.get_bool(key) ? "bool true" : "bool false";
            break;
        case engine::value_type::text:
            v = "string " + s.get_string(key);
            break;
        case engine::value_type::text_list:
            v = "list";
            for (const auto& e : s.get_string_list(key)) v += " [" + e + "]";
            break;
        case engine::value_type::record:
            v = "record";
            for (const auto& [name, value] : s.get_record(key)) {
                v += " " + name + "=";
                if (const auto* i = std::get_if<std::int64_t>(&value))
                    v += std::to_string(*i);
                else
                    v += "?";
            }
            break;
        }
        out[key] = v;
    }
    return out;
}

// The keys whose value differs between two snapshots (added, removed or changed), with the new value.
inline std::map<std::string, std::string> changed(const std::map<std::string, std::string>& before,
                                                  const std::map<std::string, std::string>& after) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : after) {
        auto it = before.find(k);
        if (it == before.end() || it->second != v) out[k] = v;
    }
    for (const auto& [k, v] : before)
        if (!after.count(k)) out[k] = "(removed)";
    return out;
}

class world : public kolva_test::game_world {
public:
    explicit world(std::filesystem::path content_root = KOLVA_CONTENT)
        : game_world(kolva_test::options([&](kolva_test::world_options& o) {
              o.content = std::move(content_root);
              o.database = o.inventory = o.popup = true;
          })) {
        frame(); // the first frame: the drop weights
    }

    engine::kv_store& data() { return save().stores().data; }
    const std::string& dir() const { return save().dir(); }

    // Closes the scene and the stores, then opens both again on the same data folder.
    void restart() {
        game_world::restart();
        frame();
    }
};

} // namespace data_test
