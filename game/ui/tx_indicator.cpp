/*
 * Shows one short message over the field. setup writes its text, colour and size, and co_show
 * lifts the object, waits and destroys it.
 */
#include "game/ui/tx_indicator.h"

#include "engine/tween/tween.h"
#include "engine/widgets/text_element.h"

namespace kolva {

const engine::class_desc& tx_indicator::static_desc() {
    static const engine::class_desc d = engine::describe<tx_indicator>("tx_indicator").base<tx_world>().done();
    return d;
}

engine::routine tx_indicator::co_show() {
    engine::game_object& o = object();
    engine::tween::move_axis(o, engine::tween::axis::z, -lift, liftTime,
                             {.ease = engine::ease::out_circ, .relative = true});
    co_await engine::wait_seconds(lifeTime);
    o.destroy();
}

void tx_indicator::setup(const std::string& str, engine::color color, float scale) {
    // Set before the text is looked up, so the size applies even without a text widget; co_show
    // leaves it alone.
    object().local_scale = {scale, scale, scale};
    engine::text_element* t = text();
    if (!t) return;
    t->text = str;
    t->color = color;
}

} // namespace kolva
