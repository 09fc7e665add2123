#include "game/ai/ai_hero.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "game/core/hero.h"

namespace kolva {

const engine::class_desc& ai_hero::static_desc() {
    static const engine::class_desc d = engine::describe<ai_hero>("ai_hero")
                                            .base<engine::component>()
                                            .field("stance", &ai_hero::stance)
                                            .field("action", &ai_hero::action)
                                            .field("smart", &ai_hero::smart)
                                            .field("aggression", &ai_hero::aggression)
                                            .field("sensRange", &ai_hero::sensRange)
                                            .op("setup", &ai_hero::setup)
                                            .done();
    return d;
}

void ai_hero::on_create() {
    hero = get_component<kolva::hero>();
    // A uniform point of the unit disc.
    engine::random_source& r = engine::shared_random();
    const float angle = r.range(0.0f, 6.2831853f);
    const float radius = std::sqrt(r.range(0.0f, 1.0f));
    move_dir = {std::cos(angle) * radius, std::sin(angle) * radius};
}

void ai_hero::setup(float _smart) { smart = std::clamp(_smart, 0.0f, 1.0f); }

} // namespace kolva
