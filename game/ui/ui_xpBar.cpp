/*
 * Follows the player's hero frame by frame and turns its experience into a fill amount and a level
 * label. on_update leaves the computing to fillOf, and either widget may be absent.
 */
#include "game/ui/ui_xpBar.h"

#include <algorithm>

#include "engine/text/format.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"
#include "game/core/hero.h"
#include "game/data/DataBase.h"
#include "game/flow/game.h"

namespace kolva {

const engine::class_desc& ui_xpBar::static_desc() {
    static const engine::class_desc d = engine::describe<ui_xpBar>("ui_xpBar")
                                            .base<engine::component>()
                                            .reference("img_fill", &ui_xpBar::img_fill)
                                            .reference("tx_lv", &ui_xpBar::tx_lv)
                                            .done();
    return d;
}

float ui_xpBar::fillOf(float xp, float maxXp, int scaleLv) {
    // The negated comparison catches a maxXp of zero, below zero or not-a-number before the
    // division. Otherwise 30 of 120 gives 0.25, and 150 of 120 is held at 1.
    if (scaleLv >= DataBase::maxScaleLv || !(maxXp > 0)) return 1;
    return std::clamp(xp / maxXp, 0.0f, 1.0f);
}

void ui_xpBar::on_update() {
    engine::game_object* o = game::playerHero.get();
    const hero* h = o ? o->get_component<hero>() : nullptr;
    if (!h) return;
    if (engine::image* fill = img_fill.get()) fill->fill_amount = fillOf(h->xp, h->maxXp, h->scaleLv());
    // shownLv_ starts at -1, so the first hero seen gets its label; later the text is built anew
    // when the level changes.
    if (engine::text_element* t = tx_lv.get(); t && h->scaleLv() != shownLv_) {
        shownLv_ = h->scaleLv();
        t->text = engine::compose("LV.{0}", {shownLv_});
    }
}

} // namespace kolva
