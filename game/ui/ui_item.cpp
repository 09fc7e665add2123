#include "game/ui/ui_item.h"

#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"
#include "game/data/equip.h"

namespace kolva {

const engine::class_desc& ui_item::static_desc() {
    static const auto d = engine::describe<ui_item>("ui_item")
                              .base<engine::component>()
                              .reference("tx_lv", &ui_item::tx_lv)
                              .reference("tx_xp", &ui_item::tx_xp)
                              .reference("tx_count", &ui_item::tx_count)
                              .reference("skin", &ui_item::skin)
                              .reference("equiped", &ui_item::equiped)
                              .reference("canUp", &ui_item::canUp)
                              .reference("img_icon", &ui_item::img_icon)
                              .reference("img_bg", &ui_item::img_bg)
                              .done();
    return d;
}

namespace {
void setActive(const engine::object_ref& r, bool on) {
    if (engine::game_object* o = r.get()) o->set_active(on);
}
void setActive(engine::text_element* t, bool on) {
    if (t) t->object().set_active(on);
}
} // namespace

void ui_item::show(bool bl) { setActive(skin, bl); }

void ui_item::setup(std::shared_ptr<saveableDef> _def, bool isEnable, bool isEquiped, bool isInven, int _amount,
                    int _needCount) {
    def = std::move(_def);
    amount = _amount;
    show(def != nullptr);
    if (!def) return;
    engine::text_element* lv = tx_lv.get();
    engine::text_element* xp = tx_xp.get();
    engine::text_element* count = tx_count.get();
    const auto* e = dynamic_cast<const equip*>(def.get());
    if (e && _amount < 0) {
        setActive(lv, true);
        setActive(xp, true);
        setActive(count, false);
        if (lv) lv->text = e->reinforceLv > 0 ? "Lv." + std::to_string(e->reinforceLv) : "";
        const int need = _needCount >= 0 ? _needCount : e->needCount();
        if (xp) {
            xp->text = std::to_string(e->count) + " / " + std::to_string(need);
            xp->color = e->count <= 0 ? engine::color{1, 1, 1, 0.4f}
                        : e->count < need ? engine::color{1, 1, 1, 1}
                                          : engine::color{1, 1, 0, 1};
        }
        setActive(canUp, isInven && e->count >= need);
    } else {
        setActive(lv, false);
        setActive(xp, false);
        setActive(count, true);
        if (count) count->text = "x" + std::to_string(_amount >= 0 ? _amount : def->count);
        setActive(canUp, false);
    }
    setActive(equiped, isEquiped);
    const engine::color tint = isEnable ? engine::color{1, 1, 1, 1} : engine::color{1, 1, 1, 0.5f};
    if (engine::image* icon = img_icon.get()) {
        icon->sprite = def->icon();
        icon->color = tint;
    }
    if (engine::image* bg = img_bg.get()) {
        bg->sprite = "sprite/gradeFrame/" + std::to_string(def->grade);
        bg->color = tint;
    }
}

} // namespace kolva
