/*
 * Turns blows from units into damage and the end of hp into spilled orbs and a flight off the
 * field. affactDmg filters blows by level, stores where the blow came from and calls death(),
 * whose routine reads that point to choose the flight's direction. The routine sets isDead first,
 * and from then on affactDmg returns at once. Negative z is up: the visual starts below the floor
 * at z 2.
 */
#include "game/core/obstacle.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/random_shapes.h"
#include "engine/scene/collider.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "game/core/item_xp.h"
#include "game/core/unit.h"
#include "game/core/util.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/flow/heroCam.h"

namespace kolva {

namespace {

const engine::tween_options linear{.ease = engine::ease::linear};

} // namespace

const engine::class_desc& obstacle::static_desc() {
    static const engine::class_desc d = engine::describe<obstacle>("obstacle")
                                            .base<obj>()
                                            .field("hp", &obstacle::hp)
                                            .field("deathDropXpNum", &obstacle::deathDropXpNum)
                                            .op("death", &obstacle::death)
                                            .done();
    return d;
}

void obstacle::on_create() {
    // Just the first child is raised and turned; the object itself, which the blows and the death
    // routine work on, stays where it was placed.
    engine::game_object* visual = object().child(0);
    if (!visual) return;
    // Rises out of the floor, already hittable.
    visual->local_position.z = 2;
    visual->local_euler.z = engine::shared_random().range(0, 360);
    engine::tween::move_local_axis(*visual, engine::tween::axis::z, 0, 2, {.ease = engine::ease::out_back});
}

obstacle& obstacle::setLvLocal(int n) {
    // Row n sits at index n - 1. It is read before setLv, so a failed lookup leaves level and size
    // as they were.
    const float s = game::scaleLvData().at(static_cast<std::size_t>(n - 1)).scale;
    setLv(n);
    object().local_scale = {s, s, s};
    return *this;
}

void obstacle::affactDmg(unit& attacker) {
    if (isDead) return;
    const bool byPlayer = attacker.isPlayer();
    if (byPlayer) {
        // The hit-stop and the camera kick come even when the blow does nothing.
        game::freeze(4);
        heroCam::shake(0.2f);
    }
    if (attacker.scaleLv() < scaleLv()) return;
    if (byPlayer)
        util::playSound("hit" + std::to_string(engine::shared_random().range_int(1, 3)), object().position().xy());
    lastAttackForceOrigin = attacker.object().position().xy();
    // An equal attacker takes 1 and each level above adds 1. At level 1 with hp 3, a level 1
    // attacker needs three blows, while a level 3 attacker takes 3 - 1 + 1 = 3 and breaks it at
    // once.
    hp -= attacker.scaleLv() - scaleLv() + 1;

    const engine::tween_options flash{.ease = engine::ease::flash};
    engine::tween::shake_rotation(
        object(), 0.3, {.strength = {15, 15, 15}, .vibrato = 30, .randomness = 90, .fade_out = true}, flash);
    engine::tween::shake_scale(
        object(), 0.3, {.strength = {0.5f, 0.5f, 0.5f}, .vibrato = 30, .randomness = 90, .fade_out = true}, flash);
    if (hp <= 0) death();
}

void obstacle::death() { start_routine(co_death()); }

engine::routine obstacle::co_death() {
    isDead = true;
    // Nothing touches it any more.
    if (auto* c = object().get_component<engine::collider>()) {
        c->set_enabled(false);
        object().remove_component(*c);
    }
    const engine::vec3 pos = object().position();
    // Without a dungeon no orbs are spilled, but the obstacle still flies off and is destroyed.
    if (dungeon::instance) {
        for (int i = 0; i < deathDropXpNum; ++i) {
            engine::game_object& orb = dungeon::instance->makeItem("xp", {pos.x, pos.y, -object().local_scale.y});
            if (item_xp* xp = orb.get_component<item_xp>()) xp->setLvLocal(scaleLv());
            util::attachAni_itemDrop(orb);
        }
    }
    // Flung away from the side the last blow came from, tumbling.
    const engine::vec2 away = (pos.xy() - lastAttackForceOrigin).normalized();
    // With away = (1, 0) the flight ends at (15, 0, -7.5) from its start: 15 sideways and 7.5 up.
    engine::tween::move(object(), pos + engine::vec3{away.x, away.y, -0.5f} * 15, 0.3, linear);
    engine::tween::rotate(object(),
                          engine::on_unit_sphere(engine::shared_random()) * engine::shared_random().range(90, 360),
                          0.3, linear);
    // As long as both tweens; destroying the object sooner would cut the flight short.
    co_await engine::wait_seconds(0.3);
    object().destroy();
}

} // namespace kolva
