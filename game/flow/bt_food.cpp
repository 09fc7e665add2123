/*
 * Ties a food button to one slot of DataBase::ar_useFood, found by the button's position among its
 * siblings. A press goes through eat to the food's own use on the hero, while on_update copies the
 * slot's state into the widgets. Reordering the siblings therefore changes which food a button
 * shows and eats.
 */
#include "game/flow/bt_food.h"

#include "engine/scene/game_object.h"
#include "game/core/hero.h"
#include "game/data/DataBase.h"
#include "game/data/food.h"
#include "game/flow/playerControl.h"

namespace kolva {

const engine::class_desc& bt_food::static_desc() {
    static const engine::class_desc d = engine::describe<bt_food>("bt_food")
                                            .base<engine::component>()
                                            .reference("img_bg", &bt_food::img_bg)
                                            .reference("img_coolDown", &bt_food::img_coolDown)
                                            .reference("img_icon", &bt_food::img_icon)
                                            .reference("tx_count", &bt_food::tx_count)
                                            .field("ar_bgColor", &bt_food::ar_bgColor)
                                            .op("OnClick", &bt_food::OnClick)
                                            .done();
    return d;
}

int bt_food::slotN() const { return static_cast<int>(object().sibling_index()); }

std::shared_ptr<kolva::food> bt_food::food() const {
    const auto& slots = DataBase::ar_useFood;
    const auto n = static_cast<std::size_t>(slotN());
    return n < slots.size() ? slots[n] : nullptr;
}

void bt_food::OnClick() { eat(static_cast<std::size_t>(slotN())); }

void bt_food::eat(std::size_t slot) {
    kolva::hero* h = playerControl::hero();
    const auto& slots = DataBase::ar_useFood;
    // Copies the shared pointer, so the food stays alive during use even if the slot is changed
    // meanwhile.
    auto f = slot < slots.size() ? slots[slot] : nullptr;
    if (h && f) f->use(*h);
}

void bt_food::on_update() {
    const kolva::hero* h = playerControl::hero();
    const auto f = food();
    // Without a hero or a food the widgets are left as they were.
    if (!h || !f) return;
    const auto slot = static_cast<std::size_t>(slotN());
    // A slot without a timer counts as ready.
    const float timer = slot < h->ar_foodCoolTimer.size() ? h->ar_foodCoolTimer[slot] : 0;
    // A timer of 4 on a coolTime of 10 fills 0.4. A coolTime of 0 gives an empty fill instead of a
    // division by zero.
    if (engine::image* img = img_coolDown.get())
        img->fill_amount = f->coolTime > 0 ? engine::clamp01(timer / f->coolTime) : 0;
    // Grades start at 1 and the colours at 0. Grade 0 would wrap to a huge index, hence both
    // checks below.
    const auto grade = static_cast<std::size_t>(f->grade - 1);
    if (engine::image* img = img_bg.get(); img && f->grade >= 1 && grade < ar_bgColor.size())
        img->color = ar_bgColor[grade];
    if (engine::image* img = img_icon.get()) {
        img->sprite = f->icon();
        // Set on every update, so the icon turns opaque again once the count rises above 0.
        img->color = {1, 1, 1, f->count <= 0 ? emptyIconAlpha : 1.0f};
    }
    if (engine::text_element* t = tx_count.get()) t->text = std::to_string(f->count);
}

} // namespace kolva
