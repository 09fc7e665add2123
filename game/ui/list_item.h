#pragma once
// One slot of an item grid's recycled pool. From its index among its siblings and the grid's scroll it works
// out each frame where it sits (the pool always covers the rows from the first visible one down) and which
// item it shows, and draws it with its ui_item. A tap opens the item pop-up; in the inventory a tap on the
// item the pop-up already shows, while it is not worn, equips it first.
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class rect_layout;
}

namespace kolva {

class saveableDef;
class ui_inven;
class ui_item;

class list_item : public engine::component {
    KOLVA_COMPONENT(list_item)

public:
    engine::ref<kolva::ui_item> ui_item;   // its drawing widget (found below it when not given)
    std::shared_ptr<saveableDef> def;      // the item shown, or none
    engine::ref<kolva::ui_inven> ui_inven; // the grid it belongs to, found among its parents
    int n = 0;                             // its index among its siblings in the pool
    engine::ref<engine::rect_layout> rt;   // its own element

    // Finds its widget, its index, its element and its grid.
    void on_create() override;
    // check().
    void on_update() override;

    // n + 4 × (scrollY − 1).
    int fN() const;
    bool isShop() const;
    // Its item is the one the item pop-up shows.
    bool isSelected() const;
    // Moves to (61 + (n mod 4) × 122, 61 − (scrollY + n ÷ 4) × 122) and draws item fN of the grid's list.
    void check();
    // Shop: the pop-up on the item in the shop view. Inventory: a second tap on the selected, unworn item
    // equips it; then the pop-up on it in the inventory view. Other records are ignored.
    void OnClick();
};

} // namespace kolva
