#pragma once
// The pull history the player can open from the shop: the last draws, newest first, each with its time and
// chest on one line and the item in its grade colour on the next.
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
    engine::object_ref pop;               // the pop-up
    engine::ref<engine::text_element> tx; // the list

    void on_create() override; // hidden
    // While shown, the list's element takes the height of its text, so a scroll view around it scrolls all
    // of it.
    void on_update() override;
    void open(); // fills the list and shows it
    void close();
    // The list as shown: two lines per draw, newest first; the localised "gacha_historyEmpty" when none.
    static std::string listText();
};

} // namespace kolva
