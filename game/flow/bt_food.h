#pragma once
// One food button: shows the food carried in its slot (the button's place among its siblings) with the
// slot's cool-down, the grade's background colour, the icon and how many the player owns; pressing it eats
// one. A food the player has none of shows a half-transparent icon and pressing it does nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"

namespace kolva {

class food;

class bt_food : public engine::component {
    KOLVA_COMPONENT(bt_food)

public:
    engine::ref<engine::image> img_bg;          // configuration: the background, in the grade's colour
    engine::ref<engine::image> img_coolDown;    // configuration: the slot's cool-down (a fill)
    engine::ref<engine::image> img_icon;        // configuration: the food's icon
    engine::ref<engine::text_element> tx_count; // configuration: how many the player owns
    std::vector<engine::color> ar_bgColor;      // configuration: background colour of grades 1 to 4

    static constexpr float emptyIconAlpha = 0.5f; // the icon's opacity when the player owns none

    // The button's place among its siblings: the food slot it shows.
    int slotN() const;
    // Element slotN of DataBase::ar_useFood, or nullptr for an empty (or missing) slot.
    std::shared_ptr<kolva::food> food() const;
    bool isEquiped() const { return food() != nullptr; }

    // Eats one of the slot's food (food.use on the player's hero); nothing without a hero or a food.
    void OnClick();
    // The same for any slot (the food keys and the pad's shoulder buttons).
    static void eat(std::size_t slot);
    // Cool-down fill, background colour, icon and count of the slot's food.
    void on_update() override;
};

} // namespace kolva
