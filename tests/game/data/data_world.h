#pragma once
// A game scene holding the database over fresh stores in a temporary data folder, as the game builds it:
// the controller (level tables), the field toolbox (grade colours), the database, the inventory and the
// message pop-up. restart() closes everything and opens it again on the same folder, as a new run would.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/inven.h"
#include "game/data/storage.h"
#include "game/flow/game.h"
#include "game/game_classes.h"
#include "game/ui/pop_message.h"
#include "support/scratch_save.h"
#include "support/test_support.h"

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

class world {
public:
    explicit world(std::filesystem::path content_root = KOLVA_CONTENT) : content_(std::move(content_root)) {
        kolva::register_game_classes();
        open();
    }
    ~world() { scene_.reset(); }
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    engine::kv_store& data() { return save_.stores().data; }
    engine::scene& scene() { return *scene_; }
    kolva::DataBase& db() { return *db_; }
    const std::string& dir() const { return save_.dir(); }

    // Closes the scene and the stores, then opens both again on the same data folder.
    void restart() {
        scene_.reset();
        save_.reopen();
        open();
    }

private:
    void open() {
        scene_ = std::make_unique<engine::scene>(&content_);
        auto& o = scene_->create("game");
        o.add_component<kolva::game>();
        o.add_component<kolva::util>();
        db_ = &o.add_component<kolva::DataBase>();
        for (int i = 1; i <= kolva::DataBase::maxArenaStep; ++i)
            db_->ar_arenaStepLabel.push_back("arenaStep" + std::to_string(i));
        o.add_component<kolva::inven>();
        o.add_component<kolva::pop_message>();
        scene_->advance(0.02); // the first frame: the drop weights
    }
    kolva_test::scratch_save save_;
    engine::content_library content_;
    std::unique_ptr<engine::scene> scene_;
    kolva::DataBase* db_ = nullptr;
};

} // namespace data_test
