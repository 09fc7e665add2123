#include "game/core/item_xp.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/core/hero.h"
#include "game/core/util.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"

namespace kolva {

const engine::class_desc& item_xp::static_desc() {
    static const engine::class_desc d = engine::describe<item_xp>("item_xp").base<item>().done();
    return d;
}

float item_xp::xp() const {
    const float full = game::scaleLvData().at(static_cast<std::size_t>(scaleLv() - 1)).xpGet;
    // Farm dungeons pay a tenth: orbs are plentiful there.
    if (dungeon::instance && dungeon::instance->type == dungeon::en_type::farm) return full * 0.1f;
    return full;
}

item_xp& item_xp::setLvLocal(int n) {
    const float s = game::scaleLvData().at(static_cast<std::size_t>(n - 1)).scale;
    setLv(n);
    object().local_scale = {s, s, s};
    return *this;
}

void item_xp::use(unit& u) {
    if (!u.isHero() || isDead) return;
    hero* h = u.type_hero();
    if (!h) return;
    if (u.isPlayer()) {
        util::playSound("getXp");
        engine::game_object& fx =
            world().instantiate("ef/ef_remove", object().position() + engine::vec3{0, 0, -0.2f});
        fx.local_scale = object().local_scale;
    }
    // Taken once: a second touch in the same frame finds it spent.
    isDead = true;
    h->getXp(xp());
    object().destroy();
}

} // namespace kolva
