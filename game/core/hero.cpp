/*
 * Extends unit with two timed skills, experience and weapon contact. startSpin and startSprint
 * load tick counters that on_fixed_update runs down, while on_update lowers the cooldowns in game
 * time. The counters feed moveSpeed, which move turns into the body's velocity, and tick_spin,
 * which rotates the skin. Experience from getXp leads through scaleLvUp to setup and a full heal.
 * Overrides such as reset, setup and the updates call the unit version first and then add the
 * hero's part.
 */
#include "game/core/hero.h"
#include "game/flow/runRecord.h"

#include <algorithm>

#include "engine/scene/collider.h"
#include "engine/scene/game_object.h"
#include "game/core/item.h"
#include "game/core/obstacle.h"
#include "game/core/unitSkin.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/equip.h"
#include "game/data/saveFailure.h"
#include "game/flow/game.h"

namespace kolva {

const engine::class_desc& hero::static_desc() {
    static const engine::class_desc d =
        engine::describe<hero>("hero")
            .base<unit>()
            .field("stat_spinMoveSpeedMultiply", &hero::stat_spinMoveSpeedMultiply)
            .field("stat_sprintMoveSpeedMultiply", &hero::stat_sprintMoveSpeedMultiply)
            .field("stat_spinSpeed", &hero::stat_spinSpeed)
            .field("maxXp", &hero::maxXp)
            .field("xp", &hero::xp)
            .field("maxSpinTick", &hero::maxSpinTick)
            .field("ar_skillCoolTime", &hero::ar_skillCoolTime)
            .op("startSpin", &hero::startSpin)
            .op("startSprint", &hero::startSprint)
            .op("getXp", &hero::getXp)
            .op("scaleLvUp", &hero::scaleLvUp)
            .done();
    return d;
}

// ---- derived ----

float hero::threat() const { return currentHpPer() * threatBase * static_cast<float>(scaleLv()); }

float hero::leftSpinTickPer() const {
    return maxSpinTick > 0 ? static_cast<float>(leftSpinTick) / static_cast<float>(maxSpinTick) : 0;
}

float hero::spinSpeed() const {
    // The spin winds up: the ramp is 5/30 when flowSpinTick is 0 and reaches 1 at 25. Scale slows
    // it a little, so a hero of scale 3 divides by 1.2.
    const float ramp = std::min(1.0f, static_cast<float>(flowSpinTick() + 5) / 30.0f);
    return stat_spinSpeed * 1.2f / (1 + (scale - 1) * 0.1f) * ramp;
}

float hero::moveSpeed() const {
    if (isDead) return unit::moveSpeed();
    float speed;
    // The bonus fades with the ticks left: with a multiplier of 1.5 and half the ticks gone, the
    // factor is 1.25. A sprint multiplies on top of this.
    if (leftSpinTick >= 1)
        speed = baseMoveSpeed * (1 + (stat_spinMoveSpeedMultiply - 1) * static_cast<float>(leftSpinTick) /
                                         static_cast<float>(maxSpinTick));
    else
        speed = unit::moveSpeed();
    if (leftSprintTick >= 1) speed *= stat_sprintMoveSpeedMultiply;
    return speed;
}

bool hero::canAttack() const { return unit::canAttack() && !isSpin(); }

// ---- life cycle ----

void hero::reset(bool forced, bool resetLv) {
    unit::reset(forced, resetLv);
    xp = 0;
    leftSpinTick = 0;
    leftSprintTick = 0;
    // Rivals keep the nickname their setup gave them.
    if (isPlayer()) name = DataBase::playerName();
}

void hero::on_update() {
    unit::on_update();
    const auto dt = static_cast<float>(clock().delta);
    // Timers keep falling below zero; canUseSkill treats anything at or below zero as ready.
    for (float& t : ar_skillCoolTimer) t -= dt;
}

void hero::on_fixed_update() {
    unit::on_fixed_update();
    if (isDead) return;
    if (leftSpinTick >= 1) {
        // The last tick turns the skin back to the movement direction instead of spinning on. With
        // maxSpinTick 3, two ticks spin and move, and the third only restores the facing.
        if (leftSpinTick == 1) {
            if (unitSkin* s = skin.get()) s->setDir(dir);
        } else {
            tick_spin();
        }
        leftSpinTick -= 1;
    }
    if (leftSprintTick >= 1) leftSprintTick -= 1;
    // ctr_move ignores steering during a spin, so the hero is driven along its last direction from
    // here. The test comes after the countdown, so the final tick does not move.
    if (leftSpinTick >= 1) move(dir);
}

void hero::setup(int lv) {
    unit::setup(lv);
    // Levels count from 1 and the table from 0, so level 1 reads entry 0.
    maxXp = game::scaleLvData().at(static_cast<std::size_t>(lv - 1)).xp;
}

void hero::ctr_move(engine::vec2 _dir) {
    if (!isDead && leftSpinTick > 0) return;
    unit::ctr_move(_dir);
}

void hero::move(engine::vec2 _dir) {
    if (!canMove()) return;
    dir = _dir;
    // The direction is normalized, so its length has no effect on the speed.
    if (engine::rigidbody* rb = rigid.get()) rb->set_velocity(_dir.normalized() * moveSpeed());
    movedFixedFrame = true;
    isControled = true;
    // A spin or a running attack animation controls the facing, so moving must not turn the skin
    // then.
    if (!isSpin() && !nowAttackAni())
        if (unitSkin* s = skin.get()) s->setDir(_dir);
}

void hero::checkStats() {
    // Starting from empty stats lets this run any number of times without adding a bonus twice.
    // Equipment counts for the player only, empty slots are skipped, and checkStats2 comes last to
    // work on the complete sum.
    finalStats = stats{};
    finalStats.addOtherStats(baseStats());
    if (isPlayer())
        for (const auto& e : DataBase::ar_useEquip)
            if (e) finalStats.addOtherStats(e->finalStats());
    finalStats.addOtherStats(ar_buff);
    checkStats2();
}

void hero::checkPlayerStats() {
    if (engine::game_object* o = game::playerHero.get())
        if (hero* h = o->get_component<hero>()) h->checkStats();
}

void hero::on_trigger_enter(engine::collider& other) {
    if (isDead || !isControled || !other.object().compare_tag("item")) return;
    // A pick-up the save file does not take stays on the floor; the player is told.
    if (item* it = other.object().get_component<item>()) saveFailure::guard([&] { it->use(*this); });
}

// ---- skills ----

void hero::startSpin() {
    if (isDead || isSpin() || !canUseSkill(0)) return;
    // A bounce off an obstacle may have left the previous spin reversed, so each spin starts in
    // the same direction.
    spinDir = 1;
    leftSpinTick = maxSpinTick;
    // The cooldown starts together with the skill, not after it, so it already runs down during
    // the spin. Index 0 is the spin and 1 the sprint.
    setSkillCoolTimerMax(0);
}

void hero::startSprint() {
    if (isDead || isSprint() || !canUseSkill(1)) return;
    leftSprintTick = sprintTick;
    setSkillCoolTimerMax(1);
}

bool hero::canUseSkill(int i) const { return ar_skillCoolTimer.at(static_cast<std::size_t>(i)) <= 0; }

void hero::setSkillCoolTimerMax(int i) {
    ar_skillCoolTimer.at(static_cast<std::size_t>(i)) = ar_skillCoolTime.at(static_cast<std::size_t>(i));
}

float hero::getSkillCoolTimer(int i) const { return ar_skillCoolTimer.at(static_cast<std::size_t>(i)); }

float hero::getSkillCoolTime(int i) const { return ar_skillCoolTime.at(static_cast<std::size_t>(i)); }

void hero::tick_spin() {
    if (unitSkin* s = skin.get()) s->setDir(s->angle() - spinSpeed() * spinDir);
}

// ---- growth ----

void hero::getXp(float amount) {
    if (isPlayer()) runRecord::addXp(amount);
    // One call raises the level at most once: with maxXp 100 and xp 90, gaining 250 still gives a
    // single level and leaves xp at 0. The run record gets the full amount.
    xp += amount;
    if (xp >= maxXp) {
        xp = 0; // the surplus is lost
        scaleLvUp();
    }
}

void hero::scaleLvUp() {
    // At maxScaleLv the level stays put, but the setup, heal and effect below still happen. The
    // heal follows setup so that it fills up to maxHp as it stands for the new level.
    setLv(std::min(DataBase::maxScaleLv, scaleLv() + 1));
    setup(scaleLv());
    hp(maxHp);
    if (util::instance) util::attachFx(object(), "ef_lvUp");
    if (isPlayer()) util::playSound("lvUp");
}

// ---- the weapon ----

void hero::OnWeaponTriggerEnter2D(engine::collider& other) {
    if (isDead) return;
    engine::game_object& o = other.object();
    if (o.compare_tag("unit")) {
        unit* u = o.get_component<unit>();
        // The weapon can touch its own hero, so that contact is ruled out along with targets that
        // canPenetrateTo or canAffect refuses.
        if (u && u != this && canPenetrateTo(o.position()) && canAffect(&other))
            u->affectDmg(this, ar_dmgRatio(0.6f));
    } else if (o.compare_tag("obstacle")) {
        obstacle* ob = o.get_component<obstacle>();
        if (!ob) return;
        // Damage comes before the isDead test, so an obstacle broken by this very hit does not
        // reverse the spin. A flipped spinDir takes effect in the next tick_spin.
        ob->affactDmg(*this);
        // Still standing: the weapon bounces back and the spin turns the other way.
        if (!ob->isDead && canAffect(ob)) spinDir = -spinDir;
    }
}

} // namespace kolva
