#pragma once
// The player's balances where a wallet shows them: the town's HUD, the inventory and the shop. Its bound
// texts (tx_custom_update) read its properties "gold" and "dia" every frame, straight from the save file, so
// a purchase or a pickup shows the moment it is saved. A wallet on the HUD shows its box in the town only.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace kolva {

class ui_wallet : public engine::component {
    KOLVA_COMPONENT(ui_wallet)

public:
    engine::object_ref box; // what it shows: the background and the two texts
    bool townOnly = false;  // box shown only while the current map is the town

    // With townOnly: box shown exactly while the current map is "lobby".
    void on_update() override;

    // The balances, as saved now (0 while no save is attached).
    int gold() const;
    int dia() const;
};

} // namespace kolva
