#pragma once
// Where the player is, at the top of the heads-up display: "Dungeon 3 · 2/3" on a farm floor (the dungeon,
// the floor and the floors it has), the arena step's label in an arena, the town's name in the town.
#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class text_element;
}

namespace kolva {

class dungeon;

class ui_floorLabel : public engine::component {
    KOLVA_COMPONENT(ui_floorLabel)

public:
    static constexpr int floorCount = 3; // floors of a farm dungeon

    engine::ref<engine::text_element> tx; // the label (the one on this object when not given)

    void on_create() override;
    // The label of the current map; empty without one.
    void on_update() override;

    // The label of a map in the current language.
    static std::string labelOf(const dungeon& d);

private:
    std::string shown_;
    // What the label shows: the map's kind, dungeon, floor, arena step and the language.
    struct label_key {
        int type = -1;
        int dungeonNum = 0;
        int floor = 0;
        std::uint64_t texts = 0; // the language and table, by localStr::revision
        int arenaStep = 0;
        bool operator==(const label_key&) const = default;
    };
    label_key key_;
    bool hasKey_ = false;
};

} // namespace kolva
