#include "game/ui/ui_standings.h"

#include <algorithm>

#include "engine/text/format.h"
#include "engine/widgets/text_element.h"
#include "game/core/hero.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"

namespace kolva {

namespace {
constexpr const char* playerColour = "<color=#FFD54AFF>";
}

const engine::class_desc& ui_standings::static_desc() {
    static const engine::class_desc d = engine::describe<ui_standings>("ui_standings")
                                            .base<engine::component>()
                                            .reference("box", &ui_standings::box)
                                            .reference("tx", &ui_standings::tx)
                                            .done();
    return d;
}

std::vector<ui_standings::entry> ui_standings::rank(std::vector<entry> heroes) {
    std::stable_sort(heroes.begin(), heroes.end(), [](const entry& a, const entry& b) {
        if (a.scaleLv != b.scaleLv) return a.scaleLv > b.scaleLv;
        if (a.xpPer != b.xpPer) return a.xpPer > b.xpPer;
        return a.isPlayer && !b.isPlayer;
    });
    if (heroes.size() > static_cast<std::size_t>(shownCount)) heroes.resize(shownCount);
    return heroes;
}

std::string ui_standings::textOf(const std::vector<entry>& ranked) {
    std::string out;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const entry& e = ranked[i];
        std::string line = engine::compose("{0}. {1}  LV.{2}", {static_cast<int>(i + 1), e.name, e.scaleLv});
        if (e.isPlayer) line = playerColour + line + "</color>";
        out += (i ? "\n" : "") + line;
    }
    return out;
}

void ui_standings::on_update() {
    const dungeon* d = dungeon::instance;
    const bool arena = d && d->type == dungeon::en_type::pk;
    engine::game_object* b = box.get();
    if (b && b->active_self() != arena) b->set_active(arena);
    engine::text_element* t = tx.get();
    if (!arena || !t) return;
    std::vector<entry> heroes;
    const auto add = [&](engine::game_object* o, bool player) {
        const hero* h = o ? o->get_component<hero>() : nullptr;
        if (!h || h->isDead) return;
        heroes.push_back({h->name, h->scaleLv(), h->maxXp > 0 ? h->xp / h->maxXp : 0, player});
    };
    add(game::playerHero.get(), true);
    for (const engine::object_ref& r : d->ar_hero) add(r.get(), false);
    std::string text = textOf(rank(std::move(heroes)));
    if (text == shown_) return;
    shown_ = std::move(text);
    t->text = shown_;
}

} // namespace kolva
