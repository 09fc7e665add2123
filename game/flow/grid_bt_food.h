#pragma once
// The row of food buttons: each button is shown exactly while its food slot carries a food.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace kolva {

class bt_food;

class grid_bt_food : public engine::component {
    KOLVA_COMPONENT(grid_bt_food)

private:
    std::vector<engine::ref<bt_food>> ar_bt; // every food button below the row, in order

public:
    const std::vector<engine::ref<bt_food>>& buttons() const { return ar_bt; }

    // Collects every bt_food below the row (hidden ones too), in order.
    void on_create() override;
    // Shows each button exactly when its slot has an equipped food.
    void on_update() override;
};

} // namespace kolva
