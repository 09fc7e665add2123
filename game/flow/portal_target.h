#pragma once
// A touch portal: the player's hero walking into it moves the game to the map mapCode, floor 1, arriving at
// entrance num. Under automatic play it does nothing, so the farming brain never walks the player off the map.
#include <string>

#include "game/core/item.h"

namespace kolva {

class portal_target : public item {
    KOLVA_COMPONENT(portal_target)

public:
    int num = 0;         // the entrance of the map it leads to
    std::string mapCode; // the map it leads to ("dungeon1")

    // The player's hero touched it: unless automatic play steers, moveMap(mapCode, 1, num). Other heroes
    // (rivals) pass through without moving the player.
    void use(unit& u) override;
};

} // namespace kolva
