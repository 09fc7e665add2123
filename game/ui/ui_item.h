#pragma once
// One item drawn in a slot: icon, grade frame, level, copies towards the next level, amount, the equipped and
// the upgrade marks. The inventory grid draws every slot with one (list_item); the chest reveal draws its
// items with one too, with an amount.
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class image;
class text_element;
} // namespace engine

namespace kolva {

class saveableDef;

class ui_item : public engine::component {
    KOLVA_COMPONENT(ui_item)

public:
    engine::ref<engine::text_element> tx_lv;    // "Lv.{0}"
    engine::ref<engine::text_element> tx_xp;    // copies owned over copies needed
    engine::ref<engine::text_element> tx_count; // "x{0}"
    engine::object_ref skin;                    // everything visible; hidden without an item
    engine::object_ref equiped;                 // the equipped mark
    engine::object_ref canUp;                   // the mark that an upgrade is possible
    engine::ref<engine::image> img_icon;        // the item's icon
    engine::ref<engine::image> img_bg;          // the grade frame
    std::shared_ptr<saveableDef> def;           // the item drawn, or none
    int amount = -1;                            // the amount given to setup

    // Draws _def (none: the skin hidden, nothing else changes). Food and plain records: the amount "x{0}"
    // (_amount, or the owned count when negative). Equipment with a negative _amount: "Lv.{0}" (empty at level
    // 0) and "{count} / {need}" (need = _needCount, or the item's needCount when negative) faded white at
    // no copies, white below the need, yellow at or above it; the upgrade mark when isInven and the copies
    // reach the need. Equipment with an amount: only "x{0}". The equipped mark follows isEquiped; icon and
    // frame are opaque when isEnable, half transparent otherwise.
    void setup(std::shared_ptr<saveableDef> _def, bool isEnable, bool isEquiped, bool isInven, int _amount,
               int _needCount);
    // Shows or hides the skin.
    void show(bool bl);

    // The grade frame picture: "sprite/gradeFrame/{grade}".
    static std::string gradeFrame(int grade);
};

} // namespace kolva
