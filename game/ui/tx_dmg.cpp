/*
 * Fills and animates one damage number. setup writes the rounded amount and the type's colour,
 * while co_show, started by tx_world::on_create, runs the two tweens side by side and destroys the
 * object when its wait ends.
 */
#include "game/ui/tx_dmg.h"

#include <cmath>
#include <cstdio>

#include "engine/tween/tween.h"
#include "engine/widgets/text_element.h"
#include "game/core/util.h"
#include "game/data/accessibility.h"

namespace kolva {

const engine::class_desc& tx_dmg::static_desc() {
    static const engine::class_desc d = engine::describe<tx_dmg>("tx_dmg").base<tx_world>().done();
    return d;
}

engine::routine tx_dmg::co_show() {
    engine::game_object& o = object();
    o.local_scale = {startScale, startScale, startScale};
    engine::tween::scale(o, 1.0f, swellTime, {.ease = engine::ease::out_quart});
    engine::tween::move_axis(o, engine::tween::axis::z, -lift, liftTime,
                             {.ease = engine::easing::elastic(engine::ease::out_elastic, 0.3f), .relative = true});
    co_await engine::wait_seconds(lifeTime);
    o.destroy();
}

std::string tx_dmg::amountText(float f) {
    // Infinity and NaN have no whole number to print, so they show as "0".
    if (!std::isfinite(f)) return "0";
    const double whole = std::floor(static_cast<double>(f));
    const double rest = static_cast<double>(f) - whole;
    double r = whole;
    // An exact half goes up only from an odd whole: 13.5 becomes 14, while 12.5 stays 12.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0)) r = whole + 1;
    char buf[48];
    // A negative zero would print as "-0", so zero is passed as plain 0.0.
    std::snprintf(buf, sizeof buf, "%.0f", r == 0 ? 0.0 : r);
    return buf;
}

void tx_dmg::setup(float f, dmg::en_type type) {
    engine::text_element* t = text();
    if (!t) return;
    t->text = amountText(f);
    // With the colour-blind palette the number also carries its type's shape.
    if (accessibility::colorBlind()) t->text = std::string(util::dmgTypeMark(type)) + t->text;
    t->color = util::dmgTypeColor(type);
}

} // namespace kolva
