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

namespace {
// Standing order: the higher level, then the fuller bar, then the player.
struct standing {
    int lv;
    float xpPer;
    bool player;
    bool before(const standing& o) const {
        if (lv != o.lv) return lv > o.lv;
        if (xpPer != o.xpPer) return xpPer > o.xpPer;
        return player && !o.player;
    }
};

// Puts item after every element it does not stand before: ranking one by one this way is stable (the first
// met stands first among equals) and needs no room beyond the list's.
template <class T, class Of> void insertRanked(std::vector<T>& list, T item, Of of) {
    auto at = list.end();
    while (at != list.begin() && of(item).before(of(*(at - 1)))) --at;
    list.insert(at, std::move(item));
}

standing standingOf(const ui_standings::entry& e) { return {e.scaleLv, e.xpPer, e.isPlayer}; }
} // namespace

std::vector<ui_standings::entry> ui_standings::rank(std::vector<entry> heroes) {
    std::vector<entry> ranked;
    ranked.reserve(heroes.size());
    for (entry& e : heroes) insertRanked(ranked, std::move(e), standingOf);
    if (ranked.size() > static_cast<std::size_t>(shownCount)) ranked.resize(shownCount);
    return ranked;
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

const hero* ui_standings::heroOf(std::size_t slot, engine::game_object* o) {
    if (!o) return nullptr;
    if (slot >= heroes_.size()) heroes_.resize(slot + 1);
    engine::ref<hero>& kept = heroes_[slot];
    // A hero component stays as long as its object (the game removes none alone): the kept one serves while
    // it is this object's; another object in the place, or none kept, is looked up.
    if (hero* h = kept.get(); h && &h->object() == o) return h;
    hero* h = o->get_component<hero>();
    kept = h;
    return h;
}

void ui_standings::on_update() {
    const dungeon* d = dungeon::instance;
    const bool arena = d && d->type == dungeon::en_type::pk;
    engine::game_object* b = box.get();
    if (b && b->active_self() != arena) b->set_active(arena);
    engine::text_element* t = tx.get();
    if (!arena || !t) return;
    // Ranked as rank() ranks, with no copy of a name: most frames the lines are those already shown, and then
    // nothing is built.
    picks_.clear();
    std::size_t slot = 0;
    const auto add = [&](engine::game_object* o, bool player) {
        const hero* h = heroOf(slot++, o);
        if (!h || h->isDead) return;
        insertRanked(picks_, pick{h, h->scaleLv(), h->maxXp > 0 ? h->xp / h->maxXp : 0, player},
                     [](const pick& p) {
                         return standing{p.lv, p.xpPer, p.player};
                     });
    };
    add(game::playerHero.get(), true);
    for (const engine::object_ref& r : d->ar_hero) add(r.get(), false);
    if (picks_.size() > static_cast<std::size_t>(shownCount)) picks_.resize(shownCount);
    const bool same = std::equal(picks_.begin(), picks_.end(), shownLines_.begin(), shownLines_.end(),
                                 [](const pick& p, const entry& e) {
                                     return p.lv == e.scaleLv && p.player == e.isPlayer && p.h->name == e.name;
                                 });
    if (same && !shown_.empty()) return;
    shownLines_.clear();
    for (const pick& p : picks_) shownLines_.push_back({p.h->name, p.lv, p.xpPer, p.player});
    std::string text = textOf(shownLines_);
    if (text == shown_) return;
    shown_ = std::move(text);
    t->text = shown_;
}

} // namespace kolva
