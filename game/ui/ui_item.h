#pragma once
// Draws one item: icon, grade frame and either the level and copies (lists) or an amount (the gacha).
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/data/saveableDef.h"

namespace engine {
class image;
class text_element;
} // namespace engine

namespace kolva {

class ui_item : public engine::component {
    KOLVA_COMPONENT(ui_item)

public:
    engine::ref<engine::text_element> tx_lv;    // "Lv.{0}"
    engine::ref<engine::text_element> tx_xp;    // copies owned over copies needed
    engine::ref<engine::text_element> tx_count; // "x{0}"
    engine::object_ref skin;                    // everything visible
    engine::object_ref equiped;                 // equipped mark
    engine::object_ref canUp;                   // upgrade mark
    engine::ref<engine::image> img_icon;
    engine::ref<engine::image> img_bg;
    std::shared_ptr<saveableDef> def;
    int amount = -1;

    void setup(std::shared_ptr<saveableDef> _def, bool isEnable, bool isEquiped, bool isInven, int _amount,
               int _needCount);
    void show(bool bl);
};

} // namespace kolva
