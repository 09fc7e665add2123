/*
 * Applies the two scene fields when the panel is created and keeps the isShow_ flag afterwards.
 * Hiding switches the whole object off along with the flag.
 */
#include "game/ui/Panel.h"

#include "engine/scene/game_object.h"
#include "engine/widgets/rect_layout.h"

namespace kolva {

const engine::class_desc& Panel::static_desc() {
    static const engine::class_desc d = engine::describe<Panel>("Panel")
                                            .base<engine::component>()
                                            .field("startShow", &Panel::startShow)
                                            .field("autoZero", &Panel::autoZero)
                                            .op("hide", &Panel::hide)
                                            .op("show", &Panel::show)
                                            .done();
    return d;
}

void Panel::on_create() {
    // An object without a rect_layout is left as it is.
    if (autoZero)
        if (auto* layout = get_component<engine::rect_layout>()) layout->set_offsets({0, 0}, {0, 0});
    if (!startShow)
        hide();
    else
        isShow_ = true;
}

void Panel::hide() {
    object().set_active(false);
    isShow_ = false;
}

void Panel::show() { isShow_ = true; }

void Panel::setIsShow(bool value) {
    if (value) {
        // Showing a shown panel again leaves it as it is, rather than hiding it while it claims to be shown.
        if (!isShow_) show();
    } else {
        hide();
    }
    isShow_ = value;
}

} // namespace kolva
