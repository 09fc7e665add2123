#pragma once
// The pull history the player can open from the shop: the last draws, newest first, each with its time,
// chest, and item in its grade colour.
//
// The component must sit on an object that stays shown (not on `pop` itself).
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class text_element;
}

namespace kolva {

class pop_gachaHistory : public engine::component {
    KOLVA_COMPONENT(pop_gachaHistory)

public:
    engine::object_ref pop;                // the pop-up
    engine::ref<engine::text_element> tx;  // the list

    void on_create() override; // hidden
    void open();               // fills the list and shows it
    void close();
    // The list as shown: one line per draw, newest first; the localised "gacha_historyEmpty" when none.
    static std::string listText();
};

} // namespace kolva
