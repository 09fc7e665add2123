/*
 * Gives a hero the strength and look of another player. The level curve, read at a fractional
 * level, yields one value that scales both hit points and damage, while the weapon model comes
 * from the hero's combat power instead. The rolled values go into a copy of the base stats, which
 * is written back in one step.
 */
#include "game/ai/util_hero.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "game/core/dmg.h"
#include "game/core/hero.h"
#include "game/core/heroSkin.h"
#include "game/core/stats.h"
#include "game/data/DataBase.h"
#include "game/flow/game.h"
#include "game/util/rand.h"
#include "game/util/verse.h"

namespace kolva {

float util_hero::powerFactor(const hero& h) {
    return std::clamp(rand::centerClosed(h.combatPowerFactor(), 0.2f, 0.2f), 0.0f, 1.0f);
}

int util_hero::weaponOfPower(float p) {
    // With five grades, p = 0.625 gives 2.5 and so model 2, while 0.875 gives 3.5 and so model 4.
    return static_cast<int>(std::nearbyint(p * static_cast<float>(DataBase::gradeCount - 1)));
}

void util_hero::heroToOtherUserSetup(hero& h, float statLvFloat) {
    heroToOtherUserSetup(h, statLvFloat, game::LvStatData());
}

void util_hero::heroToOtherUserSetup(hero& h, float statLvFloat, const std::vector<float>& curve) {
    const float a = verse::floatIndex(curve, statLvFloat);
    const auto kind = static_cast<dmg::en_type>(engine::shared_random().range_int(0, 4));
    const float p = powerFactor(h);
    // A curve value up to 1 gets flat damage and no roll. At 2, damage falls between 20 and 30 and
    // hp between 100 and 150, on separate rolls, so the two need not be high together.
    const float D = a <= 1 ? 7.0f : a * 10 * rand::random(1, 1.5f);
    if (unitSkin* s = h.skin.get())
        if (s->desc().is_a(heroSkin::static_desc())) static_cast<heroSkin*>(s)->setWeapon(weaponOfPower(p));
    const float H = a <= 1 ? a * 50 : a * 50 * rand::random(1, 1.5f);

    // Starting from the current base stats keeps whatever is not set here, including the three
    // damage kinds that were not drawn.
    stats st = h.baseStats();
    st.hp = H;
    switch (kind) {
    case dmg::en_type::phy:
        st.dmg_phy = D;
        break;
    case dmg::en_type::fire:
        st.dmg_fire = D;
        break;
    case dmg::en_type::water:
        st.dmg_water = D;
        break;
    case dmg::en_type::air:
        st.dmg_air = D;
        break;
    }
    h.setBaseStats(st);
    const float R = H * 0.0666667f;
    auto whole = [](float v) { return std::to_string(static_cast<long long>(std::lround(v))); };
    engine::log_debug("dmg : " + whole(D) + ", hp : " + whole(H) + ", hpRegen : " + whole(R));
}

} // namespace kolva
