#pragma once
// A floor portal of a dungeon: its label names where it leads ("Area 2", "Town"), the portal on to the next
// floor hides itself on the last floor, and move() changes the floor. The map's content binds move (a
// townsman's dialog option on the same object sends it by name); nothing in the game calls it directly.
#include "engine/scene/object_ref.h"
#include "engine/widgets/text_element.h"
#include "game/core/item.h"

namespace kolva {

class dungeon;

class portal : public item {
    KOLVA_COMPONENT(portal)

public:
    enum class en_portalType : int { prev = 0, next = 1 };
    KOLVA_ENUM_NAMES(en_portalType, {"prev", en_portalType::prev}, {"next", en_portalType::next})

    engine::ref<engine::text_element> tx_name;      // the label in the world
    en_portalType portalType = en_portalType::prev; // back one floor (the town from floor 1), or on

    // The first frame: a next portal above floor 2 hides; the label becomes "{0} {1}" with the localised
    // "area" and the floor it leads to, or the localised "town" for a prev portal on floor 1.
    void on_start() override;
    // next: the map's moveToNextLv; prev: moveToPrevLv.
    void move();

    // The map this portal stands on (the dungeon among its parents, else the current one), or nullptr.
    dungeon* map() const;
};

} // namespace kolva
