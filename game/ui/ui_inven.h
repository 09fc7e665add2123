#pragma once
// The item grid of the inventory and of the shop's item page: the equipment of one part, or all food, as
// rows of four slots of 122 × 122 layout units in a vertical scroll view. The slots are a fixed pool
// (list_item) that works out from the scroll which items it shows, so a list of any length costs the same.
// The grid's mode (inven_type) is set in the layout: the player's items, or the shop.
#include <memory>

#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/data/def.h"
#include "game/data/equip.h"
#include "game/data/inven.h"

namespace engine {
class scroll_view;
}

namespace kolva {

class saveableDef;

class ui_inven : public engine::component {
    KOLVA_COMPONENT(ui_inven)

public:
    static engine::current<ui_inven> instance; // the last grid created, cleared when it goes

    static constexpr int columns = 4;
    static constexpr float cellSize = 122;  // a cell's width and height in layout units
    static constexpr float cellCentre = 61; // a cell centre's distance from the cell's top and left edges

    engine::object_ref box_equipList;                       // parent of the slot pool
    equip::en_part currentPartTab = equip::en_part::weapon; // the part shown when the grid shows equipment
    engine::object_ref scroll_contents;                     // the scrolled content area
    def::en_type item_type = def::en_type::equip;           // equip or food
    inven::en_type inven_type = inven::en_type::inven;      // the player's items or the shop
    engine::object_ref grid_tab;                            // optional: the part tabs (six parts, then food)
    engine::color tabOn{0.949f, 0.702f, 0.239f, 1};         // the shown tab's image colour
    engine::color tabOff{0.353f, 0.392f, 0.471f, 1};        // the other tabs' image colour

    ~ui_inven() override;
    // instance = this.
    void on_create() override;
    // check().
    void on_enable() override;
    // The item pop-up closes.
    void on_disable() override;
    void on_destroy() override;

    // The first visible row, from 1: max(1, ⌊content offset ÷ 122⌋ + 1).
    int scrollY() const;
    // The content's height becomes (item count ÷ 4 + 1) × 122 (integer division); its width stays. The tab
    // of what is shown takes tabOn, the others tabOff.
    void check();
    // Shows the equipment of part (0 to 5); another number is ignored with a log line.
    void setEquipTab(int part);
    // Shows all food.
    void setFoodTab();

    // The items shown: all food, or the equipment of currentPartTab.
    int itemCount() const;
    // Element i of them, or none past the end.
    std::shared_ptr<saveableDef> itemAt(int i) const;
    bool isShop() const { return inven_type == inven::en_type::shop; }
};

} // namespace kolva
