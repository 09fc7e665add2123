/*
 * Polls the player's hero every frame and rewrites the text only when the level or a listed stat
 * differs from the copy taken at the last write. The copied level starts at -1, so the first hero
 * found gets its text even if its stats equal the defaults.
 */
#include "game/ui/ui_status.h"

#include <algorithm>

#include "engine/text/format.h"
#include "engine/widgets/text_element.h"
#include "game/core/hero.h"
#include "game/flow/game.h"

namespace kolva {

const engine::class_desc& ui_status::static_desc() {
    static const engine::class_desc d = engine::describe<ui_status>("ui_status")
                                            .base<engine::component>()
                                            .reference("tx_contents", &ui_status::tx_contents)
                                            .done();
    return d;
}

kolva::hero* ui_status::hero() const {
    // Looked up at each call and not kept, since the hero may be absent or replaced between
    // frames.
    engine::game_object* o = game::playerHero.get();
    return o ? o->get_component<kolva::hero>() : nullptr;
}

void ui_status::on_create() {
    if (!tx_contents) tx_contents = get_component<engine::text_element>();
}

void ui_status::on_update() {
    const kolva::hero* h = hero();
    engine::text_element* text = tx_contents.get();
    if (!h || !text) return;
    // The stats are compared through stats_fields, so a stat left out of that table could change
    // without the text following.
    const bool same = h->scaleLv() == shownLv_ &&
                      std::all_of(stats_fields.begin(), stats_fields.end(), [&](const stats_field& f) {
                          return h->finalStats.*(f.member) == shownStats_.*(f.member);
                      });
    if (same) return;
    shownLv_ = h->scaleLv();
    shownStats_ = h->finalStats;
    text->text = engine::compose("LV.{0}\n\n", {h->scaleLv()}) + h->finalStats.desc();
}

} // namespace kolva
