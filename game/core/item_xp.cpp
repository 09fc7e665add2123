#include "game/core/item_xp.h"

#include <algorithm>
#include <array>

#include "engine/scene/game_object.h"
#include "engine/scene/look.h"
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
    // The orb's shapes are drawn in greys and white; the tint colours them by level.
    if (engine::look* l = object().get_component_in_children<engine::look>(true)) l->tint = levelColor(n);
    return *this;
}

engine::color item_xp::levelColor(int n) {
    static constexpr std::array<engine::color, 8> colors{{
        {0.36f, 0.95f, 1.0f, 1}, // 1 cyan
        {0.49f, 1.0f, 0.42f, 1}, // 2 green
        {1.0f, 0.91f, 0.29f, 1}, // 3 yellow
        {1.0f, 0.65f, 0.23f, 1}, // 4 orange
        {1.0f, 0.35f, 0.35f, 1}, // 5 red
        {1.0f, 0.42f, 0.84f, 1}, // 6 pink
        {0.7f, 0.55f, 1.0f, 1},  // 7 violet
        {1.0f, 1.0f, 1.0f, 1},   // 8 and up: white
    }};
    return colors[static_cast<std::size_t>(std::clamp(n, 1, static_cast<int>(colors.size())) - 1)];
}

void item_xp::use(unit& u) {
    if (!u.isHero() || isDead) return;
    hero* h = u.type_hero();
    if (!h) return;
    if (u.isPlayer()) {
        util::playSound("getXp", object().position().xy());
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
