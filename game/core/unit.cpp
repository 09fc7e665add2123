/*
 * Runs a fighter from its configured stat block through combat to its removal. A setup call leads
 * to checkStats, which sums the base block and the buffs into finalStats, and checkStats2 derives
 * damage records, health, size and timings from that sum. reset starts the routines: UpdateNormal
 * finds a target and calls attack, the animation's hit moment arrives in OnAniAttackEvent, and
 * affectDmg on the victim takes health and may start co_death. isDead is the shared switch that
 * ends the loops and blocks movement, attacks and damage.
 */
#include "game/core/unit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/content_error.h"
#include "engine/core/random.h"
#include "engine/core/random_shapes.h"
#include "engine/scene/collider.h"
#include "engine/scene/content.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layer_mask_field.h"
#include "engine/scene/physics_queries.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/core/item_gold.h"
#include "game/core/item_xp.h"
#include "game/core/unitSkin.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/food.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/flow/heroCam.h"
#include "game/util/rand.h"
#include "game/util/verse.h"

namespace kolva {

namespace {

using engine::field_desc;
using engine::json;
using engine::value_error;

// The stat block from {"stat name": number, ...}.
stats readStats(const json& j) {
    if (!j.is_object()) throw value_error("expected a stat block ({\"hp\": 100, \"dmg_phy\": 10, ...})");
    stats s;
    for (const auto& [key, value] : j.items()) {
        // The key is matched against the stats_fields table, whose member pointer then says which
        // float to write, so a stat listed there needs no extra code here.
        auto it = std::find_if(stats_fields.begin(), stats_fields.end(),
                               [&key = key](const stats_field& f) { return f.name == key; });
        if (it == stats_fields.end()) throw value_error("unknown stat \"" + key + "\"");
        if (!value.is_number()) throw value_error("stat \"" + key + "\" expects a number");
        s.*(it->member) = value.get<float>();
    }
    return s;
}

json writeStats(const stats& s) {
    json j = json::object();
    // Zero stats are left out, so a block of zeros is written as an empty object.
    for (const stats_field& f : stats_fields)
        if (s.*(f.member) != 0) j[std::string(f.name)] = s.*(f.member);
    return j;
}

const char* hitEffectName(dmg::en_type type) {
    switch (type) {
    case dmg::en_type::fire:
        return "ef_hit_fire";
    case dmg::en_type::water:
        return "ef_hit_water";
    case dmg::en_type::air:
        return "ef_hit_air";
    case dmg::en_type::phy:
        // Physical leaves the switch and shares the last return, which also serves a value outside
        // the enum.
        break;
    }
    return "ef_hit_phy";
}

bool fallingMap() { return dungeon::instance && dungeon::instance->useFall; }

} // namespace

const engine::class_desc& unit::static_desc() {
    static const engine::class_desc d = [] {
        field_desc base;
        base.name = "baseStats";
        base.type_name = "stat block ({\"hp\": 100, \"dmg_phy\": 10, ...})";
        base.default_value = engine::json_default(json::object());
        // Going through setBaseStats also raises _baseStatsSet, which requireParts checks.
        // readStats throws before the assignment, so a bad block leaves the old one untouched.
        base.set = [](void* self, const json& j) { static_cast<unit*>(self)->setBaseStats(readStats(j)); };
        base.set_text = [](void*, std::string_view) {
            throw value_error("a stat block is configured as an object of stat names and numbers");
        };
        base.get = [](const void* self, json& out) {
            out = writeStats(static_cast<const unit*>(self)->_baseStats);
        };
        return engine::describe<unit>("unit")
            .base<obj>()
            .field("eternal", &unit::eternal)
            .field("scale", &unit::scale)
            .field(std::move(base))
            .field("deathDropXpNum", &unit::deathDropXpNum)
            .field("baseAttackRange", &unit::baseAttackRange)
            .field("baseAttackCool", &unit::baseAttackCool)
            .field("baseMoveSpeed", &unit::baseMoveSpeed)
            .field("isMon", &unit::isMon)
            .field("ar_skillCoolTimer", &unit::ar_skillCoolTimer)
            .field("ar_foodCoolTimer", &unit::ar_foodCoolTimer)
            .field(engine::layer_mask_field("layer_attack", &unit::layer_attack, 0))
            .field(engine::layer_mask_field("layer_block", &unit::layer_block, 0))
            .op("OnAniAttackEvent", &unit::OnAniAttackEvent)
            .op("useFood", &unit::useFood)
            .done();
    }();
    return d;
}

unit::~unit() = default;

// ---- derived ----

float unit::threat() const { return threatBase * static_cast<float>(scaleLv()) * currentHpPer(); }

bool unit::isPlayer() const {
    engine::game_object* p = game::playerHero.get();
    return p && p == &object();
}

// A unit without maximum health counts as 0 instead of dividing by zero, which also makes its
// threat 0.
float unit::currentHpPer() const { return maxHp > 0 ? _hp / maxHp : 0; }

float unit::combatPowerFactor() const { return dungeon::instance ? dungeon::instance->difficultFactor() : 0; }

float unit::finalRadius() const {
    const engine::circle_collider* c = coll.get();
    return c ? c->radius * object().lossy_scale().x : 0;
}

void unit::setBaseStats(const stats& s) {
    _baseStats = s;
    _baseStatsSet = true;
}

bool unit::isGrounded() const { return util::calGrounded(position()); }

// A snare blocks movement on any map, while the ground check counts only where the dungeon uses
// falling.
bool unit::canMove() const {
    if (isDead || leftSnareTick > 0) return false;
    return !fallingMap() || isGrounded();
}

namespace {
const std::string& attackState() {
    static const std::string name = "attack"; // asked every frame: the name is made once
    return name;
}
} // namespace

bool unit::nowAttackAni() const {
    const unitSkin* s = skin.get();
    return s && s->isCurrentAni(attackState(), 1);
}

// Callers get a reference to the live list, so look it up again instead of keeping it: the answer
// changes when playerHero does.
const std::vector<std::shared_ptr<food>>& unit::ar_food() const {
    return isPlayer() ? DataBase::ar_useFood : _ar_food;
}

// The inner max keeps the upper bound from dropping below 0, because std::clamp is undefined when
// its bounds are reversed. Before the first checkStats2 maxHp is 0, so any value ends as 0.
void unit::hp(float value) { _hp = std::clamp(value, 0.0f, std::max(maxHp, 0.0f)); }

// Size slows a unit gently: base 5, bonus 0.2 and scale 3 give 5 × 1.2 ÷ 1.1, about 5.45.
float unit::moveSpeed() const { return baseMoveSpeed * (1 + finalStats.moveSpeed) / (1 + (scale - 1) * 0.05f); }

bool unit::canAttack() const { return !isDead && attackCoolTimer <= 0; }

// ---- life cycle ----

void unit::requireParts() const {
    auto fail = [this](const std::string& what) {
        throw engine::content_error(object().path(), 0,
                                    "the " + std::string(desc().name) + " needs " + what +
                                        " (a unit template has a rigidbody and a circle_collider on its object, "
                                        "a unitSkin among its children and \"baseStats\")");
    };
    if (!rigid) fail("a rigidbody on its object");
    if (!coll) fail("a circle_collider on its object");
    if (!skin) fail("a unitSkin among its children");
    // The flag is tested rather than the values, so an empty but configured block passes and a
    // forgotten one does not.
    if (!_baseStatsSet) fail("a configured base block \"baseStats\"");
}

void unit::on_create() {
    rigid = get_component<engine::rigidbody>();
    coll = get_component<engine::circle_collider>();
    skin = object().get_component_in_children<unitSkin>(true);
    requireParts();
}

// A setup done before this step survives: isSetuped then makes reset skip its level 1 default.
void unit::on_start() { reset(false, true); }

void unit::reset(bool forced, bool resetLv) {
    // Old loops go first; otherwise a second reset would leave two attack searches and two
    // regenerations running side by side.
    stop_all_routines();
    std::fill(ar_skillCoolTimer.begin(), ar_skillCoolTimer.end(), 0.0f);
    leftSnareTick = 0;
    isDead = false;
    // Undoes the disabling done by co_death, so a revived unit can be found and hit again.
    if (engine::collider* c = firstCollider()) c->set_enabled(true);
    // Stats are rebuilt only when resetLv is set and the unit is either forced or not set up yet.
    // revive passes resetLv as false and so keeps level and stats.
    if ((forced || !isSetuped) && resetLv) {
        setLv(1);
        setup(scaleLv());
    }
    // Must follow the setup above, since maxHp comes from checkStats2 and hp() clamps to it.
    hp(maxHp);
    dir = engine::inside_unit_circle(engine::shared_random());
    skinSetDir(dir);
    // The loops quit when they see isDead, so it has to be cleared before they start.
    start_routine(UpdateRare());
    start_routine(UpdateNormal());
    if (isPlayer()) start_routine(co_useAutoFood());
}

void unit::setup(int lv) {
    isSetuped = true;
    setLv(std::min(DataBase::maxScaleLv, lv));
    checkStats();
}

void unit::setupForMonster(int statLv, float _scale) {
    isSetuped = true;
    // The stored base block itself is multiplied, so a second call would compound the first. Call
    // this once per unit.
    _baseStats.lvMultiplyForMonster(statLv);
    // A value above 0 takes precedence over the level table's size in checkStats2, so it must be
    // set before checkStats runs.
    customScale = _scale;
    checkStats();
}

void unit::on_update() {
    if (isDead) return;
    // Cleared once a frame, so the flag stays up only if move is called again.
    isControled = false;
    // Expired buffs are removed before the timers count down, so a buff that runs out below stays
    // in the list until the next frame's check.
    checkBuff();
    const auto dt = static_cast<float>(clock().delta);
    for (buff& b : ar_buff)
        if (b.leftTime > 0) b.leftTime -= dt;
    for (float& t : ar_foodCoolTimer)
        if (t > 0) t -= dt;
}

void unit::on_fixed_update() {
    const auto step = static_cast<float>(clock().fixed_delta);
    // Off the ground the unit sinks along positive z at 10 units a second. From z 0 it passes 5
    // after about half a second and dies without a killer; further calls while it keeps sinking
    // are ignored by death.
    if (fallingMap() && !isGrounded()) {
        engine::vec3 p = object().position();
        p.z += 10 * step;
        object().set_position(p);
        if (p.z > 5) death(nullptr);
    }
    // One call to move keeps the velocity for one physics step. A controller that stops calling it
    // brings the unit to rest at the following step, so no explicit stop is needed.
    if (movedFixedFrame)
        movedFixedFrame = false;
    else
        stop();
    // The snare counts physics steps while the attack cool-down counts seconds, hence the
    // different subtractions.
    if (leftSnareTick > 0) leftSnareTick -= 1;
    if (attackCoolTimer > 0) attackCoolTimer -= step;
}

// ---- stats ----

void unit::addBuff(const buff& b) {
    ar_buff.push_back(b);
    checkStats();
}

void unit::checkBuff() {
    bool timedOut = false;
    std::erase_if(ar_buff, [&](const buff& b) {
        // A buff without stats is dropped without asking for a rebuild; only a timeout does that.
        if (!b.stats) return true;
        if (b.isTimeOut()) {
            timedOut = true;
            return true;
        }
        return false;
    });
    // Recomputed after the erase has finished, because checkStats reads ar_buff and the list is in
    // a half-moved state while erase_if works.
    if (timedOut) checkStats();
}

void unit::checkStats() {
    // The sum starts from an empty block each time, so repeated calls don't stack the same
    // bonuses.
    finalStats = stats{};
    finalStats.addOtherStats(baseStats());
    finalStats.addOtherStats(ar_buff);
    checkStats2();
}

void unit::checkStats2() {
    // Levels start at 1 and rows at 0, so level 1 reads row 0 and a level below 1 has no row.
    const scaleLvData& L = game::scaleLvData().at(static_cast<std::size_t>(scaleLv() - 1));
    const stats& F = finalStats;
    ar_dmg.clear();
    // Both critical figures must be set before the loop, which copies them into the records.
    critPer_phy = F.critPer_phy + 1;
    critPer_elimental = F.critPer_elimental + 1;
    struct typed {
        dmg::en_type type;
        float flat, bonus;
    };
    const typed types[] = {{dmg::en_type::phy, F.dmg_phy, F.dmgPer_phy},
                           {dmg::en_type::fire, F.dmg_fire, F.dmgPer_fire},
                           {dmg::en_type::water, F.dmg_water, F.dmgPer_water},
                           {dmg::en_type::air, F.dmg_air, F.dmgPer_air}};
    for (const typed& t : types) {
        // A percentage bonus alone creates no record. A unit without flat damage ends up with an
        // empty list, and affectDmg ignores such an attack.
        if (t.flat <= 0) continue;
        const bool phy = t.type == dmg::en_type::phy;
        // The type bonus and the general bonus add up before multiplying: flat 10, bonuses 0.5 and
        // 0.2 and a level factor of 2 give 10 × 1.7 × 2 = 34. Fire, water and air share one
        // critical chance.
        ar_dmg.emplace_back(t.flat * (t.bonus + 1 + F.dmgPer_all) * L.dmg, t.type,
                            phy ? F.critChance_phy : F.critChance_elimental,
                            phy ? critPer_phy : critPer_elimental);
    }
    // Size is settled before the range, mass and object scale below, which all use it.
    scale = customScale > 0 ? customScale : L.scale;
    maxHp = F.hp * (F.hpPer + 1) * L.hp;
    hpRegen = (F.hpRegen + maxHp * (F.hpRegenPer + 1)) * L.hpRegen;
    // Attack speed divides the wait: 1.3 s with a bonus of 0.3 becomes 1 s. A cool-down already
    // running keeps its old length.
    attackCool = baseAttackCool / (F.attackSpeed + 1);
    attackRange = scale * baseAttackRange * (F.attackRange + 1);
    if (engine::rigidbody* rb = rigid.get()) rb->set_mass(scale);
    object().local_scale = {scale, scale, scale};
    // The rating has diminishing returns: 100 gives 0.5 and 300 gives 0.75, so a positive rating
    // stays below certainty.
    avoidPer = F.avoid / (F.avoid + 100);
    // The general resistance joins the rating before the curve, not after it: 50 fire and 50
    // general make 100, a share of 0.5.
    auto share = [&](float rating) {
        const float r = rating + F.resist_all;
        return r / (r + 100);
    };
    resistPer_phy = share(F.resist_phy);
    resistPer_fire = share(F.resist_fire);
    resistPer_water = share(F.resist_water);
    resistPer_air = share(F.resist_air);
}

float unit::resistPer(dmg::en_type type) const {
    switch (type) {
    case dmg::en_type::fire:
        return resistPer_fire;
    case dmg::en_type::water:
        return resistPer_water;
    case dmg::en_type::air:
        return resistPer_air;
    case dmg::en_type::phy:
        break;
    }
    return resistPer_phy;
}

// ---- movement ----

void unit::ctr_move(engine::vec2 _dir) { move(_dir); }

void unit::move(engine::vec2 _dir) {
    // A zero direction sets nothing, so the next physics step stops the unit and it keeps its last
    // facing.
    if (!canMove() || _dir == engine::vec2{}) return;
    dir = _dir;
    // Only the direction counts; the length of _dir does not change the speed. The skin is not
    // turned during an attack swing, since it then faces the target by itself.
    if (engine::rigidbody* rb = rigid.get()) rb->set_velocity(_dir.normalized() * moveSpeed());
    movedFixedFrame = true;
    isControled = true;
    // The skin found once for both questions.
    if (unitSkin* s = skin.get(); s && !s->isCurrentAni(attackState(), 1)) s->setDir(_dir);
}

void unit::stop() {
    if (engine::rigidbody* rb = rigid.get()) rb->stop();
}

void unit::skinSetDir(engine::vec2 d) {
    if (unitSkin* s = skin.get()) s->setDir(d);
}

// ---- targeting ----

bool unit::canAffect(const obj* o) const { return o && o->type() == en_type::hero; }

bool unit::canAffect(const engine::game_object* o) const { return canAffect(obj::of(o)); }

// The pointer forms hand over to the virtual canAffect(const obj*), so a subclass changes the rule
// for colliders and objects by overriding that one.
bool unit::canAffect(const engine::collider* c) const { return c && canAffect(&c->object()); }

bool unit::canPenetrateTo(engine::vec3 tpos) const {
    const engine::vec2 from = position().xy();
    const engine::vec2 to = tpos.xy();
    return engine::ray_cast(world(), from, to, layer_block).empty();
}

// Only begins the swing. Damage waits for OnAniAttackEvent, and setting the timer here keeps
// UpdateNormal from choosing again before the cool-down ends.
void unit::attack(unit* tHero) {
    if (unitSkin* s = skin.get()) s->playAniDirect("attack", 1);
    attackTarget = tHero;
    attackCoolTimer = attackCool;
}

void unit::useFood(int n) {
    const auto& foods = ar_food();
    // A slot outside the list is a caller's error and throws, while an empty slot inside it does
    // nothing.
    if (n < 0 || static_cast<std::size_t>(n) >= foods.size())
        throw std::out_of_range("useFood: no food slot " + std::to_string(n));
    if (const auto& f = foods[static_cast<std::size_t>(n)]) f->use(*this);
}

engine::collider* unit::firstCollider() const {
    // is_a accepts derived classes too, so the first component of any collider kind is returned,
    // in component order.
    for (const auto& c : object().components())
        if (c->desc().is_a(engine::collider::static_desc())) return static_cast<engine::collider*>(c.get());
    return nullptr;
}

engine::animator* unit::skinAnimator() const {
    const unitSkin* s = skin.get();
    return s ? s->ani() : nullptr;
}

// ---- timed routines ----

engine::routine unit::UpdateRare() {
    co_await engine::wait_seconds(1);
    for (;;) {
        // Tested after each wait, so a unit that died meanwhile gets no more health. The amount
        // added is the flat finalStats.hpRegen, and hp() stops it at maxHp.
        if (isDead) co_return;
        hp(hp() + finalStats.hpRegen);
        co_await engine::wait_seconds(1);
    }
}

engine::routine unit::UpdateNormal() {
    co_await engine::wait_seconds(0.05);
    std::vector<engine::collider_hit> inReach; // kept for its room: twenty looks a second allocate nothing
    for (;;) {
        if (isDead) co_return;
        if (canAttack()) {
            engine::overlap_circle(world(), position().xy(), attackRange, layer_attack, true, inReach);
            for (const engine::collider_hit& h : inReach) {
                unit* u = h.object ? h.object->get_component<unit>() : nullptr;
                // The cheap tests come first and the ray cast last, so only a living target that
                // may be hurt costs a line-of-sight query.
                if (!u || u == this || u->isDead || !canAffect(h.coll) || !canPenetrateTo(u->position())) continue;
                attack(u);
                // One target per swing: the first that qualifies in the order of the query's
                // results.
                break;
            }
        }
        co_await engine::wait_seconds(0.05);
    }
}

engine::routine unit::co_useAutoFood() {
    for (;;) {
        if (isDead) co_return;
        // The list is fetched again each frame, so a change of equipped food takes effect at once.
        // Empty slots are skipped.
        if (dungeon::instance && dungeon::instance->type != dungeon::en_type::lobby)
            for (const auto& f : ar_food())
                if (f) f->use(*this);
        co_await engine::next_frame();
    }
}

// ---- damage ----

void unit::OnAniAttackEvent() {
    unit* target = attackTarget.get();
    if (isDead || !target) return;
    // The gap is measured between body edges: centres 5 apart with radii 1 and 0.5 leave 3.5. A
    // target destroyed since the swing began has already ended the method through the null check.
    const float d =
        engine::distance(target->position().xy(), position().xy()) - target->finalRadius() - finalRadius();
    if (d > attackRange) return; // the target moved away
    target->affectDmg(this, ar_dmg);
}

std::vector<dmg> unit::ar_dmgRatio(float ratio) const {
    std::vector<dmg> out;
    out.reserve(ar_dmg.size());
    for (const dmg& d : ar_dmg) out.emplace_back(d.amount * ratio, d.type, d.critChance, d.critPer);
    return out;
}

void unit::affectDmg(unit* attacker, const std::vector<dmg>& list) {
    // An empty list has to stop here, because a record is picked at random further down.
    if (isDead || list.empty() || !attacker) return;
    // One roll decides for the whole attack, not one per record.
    if (rand::chance(avoidPer)) return; // avoided: nothing at all happens
    // The records are read from a copy: the attacker's own list may be rebuilt by a level-up on the way.
    const std::vector<dmg> records = list;
    const engine::ref<unit> self(this);
    // The attacker is held by reference and looked up again at each use, since it may vanish while
    // the blow is being handled.
    const engine::ref<unit> by(attacker);
    // Remembered for co_death, which throws the body away from this point.
    lastAttackForceOrigin = attacker->position().xy();
    const bool victimIsPlayer = isPlayer();
    const bool attackerIsPlayer = attacker->isPlayer();
    // The blow's sounds (the victim's cry, the attacker's hit) come from where it lands.
    const util::sound_origin origin(position().xy());
    if (victimIsPlayer) util::playSound("hit3");
    auto& random = engine::shared_random();
    // One random record chooses the visible effect for the whole blow. The upper bound of
    // range_int is exclusive, so the index stays inside the list.
    const dmg& shown = records[static_cast<std::size_t>(random.range_int(0, static_cast<int>(records.size())))];
    if (util::instance) util::attachFx(object(), hitEffectName(shown.type), {0, 0, 0.9f});
    for (const dmg& d : records) {
        float amount = d.amountCalCrit();
        // Resistance applies after the critical roll: 20 with a share of 0.25 leaves 15.
        amount *= 1 - resistPer(d.type);
        if (attackerIsPlayer && util::instance) util::tx_dmg(position().xy(), amount, d.type);
        // Life steal counts the amount after resistance but before the health clamp, so a blow of
        // 30 against 10 remaining health still pays for 30.
        if (unit* a = by.get()) a->successDmg(d.type, amount);
        // An eternal target shows and pays out its first record only, loses no health, and still
        // gets the snare and hit reactions below.
        if (eternal) break;
        hp(hp() - amount);
    }
    // The maximum keeps a longer snare running instead of cutting it to 5 steps.
    leftSnareTick = std::max(leftSnareTick, 5);
    if (unitSkin* s = skin.get()) s->getHitEffect();
    if (attackerIsPlayer) {
        game::freeze(game::freezeTickOnHit);
        heroCam::shake(0.2f);
        world().input().rumble(0.3f, 0.06); // a pad feels the blow land
    }
    if (victimIsPlayer) {
        heroCam::shake(0.2f);
        world().input().rumble(0.6f, 0.12); // and being hit, harder
    }
    // Checked once after the loop, so the records that follow a deadly one are still shown and
    // still feed life steal.
    if (hp() <= 0) death(by.get());
}

void unit::successDmg(dmg::en_type dmgType, float amount) {
    if (isPlayer()) util::playSound("hit" + std::to_string(engine::shared_random().range_int(1, 3)));
    if (dmgType == dmg::en_type::phy) {
        // Runs once per record, so a mixed attack can heal from both rates: 0.1 of a physical 30
        // gives 3.
        if (finalStats.lifeSteal_phy > 0) hp(hp() + finalStats.lifeSteal_phy * amount);
    } else if (finalStats.lifeSteal_elimental > 0) {
        hp(hp() + finalStats.lifeSteal_elimental * amount);
    }
}

// ---- death ----

void unit::death(unit* killer) {
    if (isDead) return;
    // isDead is raised by the first line of co_death, not here.
    start_routine(co_death(engine::ref<unit>(killer)));
}

void unit::deathDrops(unit* killer) {
    const bool byPlayer = killer && killer->isPlayer();
    if (byPlayer) game::killCount += 1;
    if (byPlayer) heroCam::shake(0.9f);
    if (isPlayer()) heroCam::shake(0.9f);
    // Pickups belong to the map: without a current dungeon nothing is dropped.
    dungeon* map = dungeon::instance;
    // The kill count and camera shakes come before this return, so they happen without a dungeon
    // too.
    if (!map) return;
    const engine::vec3 p = position();
    const engine::vec3 at{p.x, p.y, -scale};
    for (int i = 0; i < deathDropXpNum; ++i) {
        engine::game_object& orb = map->makeItem("xp", at);
        if (item_xp* xpItem = orb.get_component<item_xp>()) xpItem->setLvLocal(scaleLv());
        util::attachAni_itemDrop(orb);
    }
    // A hero leaves experience orbs but no equipment, food or gold.
    if (isHero()) return;
    if (rand::chance(map->equipDropPer)) util::dropEquip(*this, map->ar_equipDropWeight);
    if (rand::chance(DataBase::foodDropPer)) util::dropFood(*this);
    const auto& goldTable = game::LvGoldData();
    // Dungeon 1 reads row 0, and a number beyond the table uses the last row. The table needs at
    // least one row for the clamp bounds to be valid.
    const auto row =
        static_cast<std::size_t>(std::clamp(map->dungeonNum - 1, 0, static_cast<int>(goldTable.size()) - 1));
    // The factor spreads the table value from half to one and a half: 10 becomes roughly 5 to 15.
    const int amount = verse::toIntF(goldTable[row] * rand::random(0.5f, 1.5f));
    if (amount > 0) {
        engine::game_object& coin = map->makeItem("gold", at);
        if (item_gold* g = coin.get_component<item_gold>()) g->setup(amount);
        util::attachAni_itemDrop(coin);
    }
}

void unit::revive() {
    engine::vec2 at = position().xy();
    if (dungeon::instance) at = util::getGenPos(dungeon::instance->regenRadius);
    // Setting z to 0 also brings back a unit that fell. Without a dungeon it rises where it died.
    object().set_position({at.x, at.y, 0});
    reset(true, false);
}

engine::routine unit::co_death(engine::ref<unit> killerRef) {
    // Raised before the drops and the first wait, so nothing can hurt or kill the unit again
    // meanwhile.
    isDead = true;
    // This plain pointer is used only before a wait; code added after a co_await should ask
    // killerRef again.
    unit* killer = killerRef.get();
    const bool byPlayer = killer && killer->isPlayer();
    deathDrops(killer);
    if (engine::collider* c = firstCollider()) c->set_enabled(false);
    if (unitSkin* s = skin.get()) s->playAniDirect("death", 0);
    if (const engine::class_desc* ai = engine::class_registry::find("ai_hero"))
        for (const auto& c : object().components())
            if (c->desc().is_a(*ai)) {
                // Removing a component changes the list being walked, so the loop must end right
                // after it.
                object().remove_component(*c);
                break;
            }

    if (isPlayer()) {
        if (unitSkin* s = skin.get()) s->soundDeath(false);
        co_await engine::wait_seconds(1.5);
        if (game::instance) game::instance->gameOver();
        // The player's object is left in place instead of being destroyed, which lets revive use
        // it again.
        co_return;
    }
    // With a killer, 700 of 1000 values fling the body. Other deaths, falls included, let it lie
    // for 3 seconds.
    if (killer && engine::shared_random().range_int(0, 1000) < 700) {
        if (byPlayer)
            if (unitSkin* s = skin.get()) s->soundDeath(true);
        const engine::vec3 p = position();
        const engine::vec2 away = (p.xy() - lastAttackForceOrigin).normalized();
        // For a blow pushing along x this is (15, 0, -7.5): 15 units away and half as far towards
        // the camera.
        const engine::vec3 fling = (engine::vec3{away, 0} + engine::vec3{0, 0, -0.5f}) * 15;
        const engine::vec3 tumble =
            engine::on_unit_sphere(engine::shared_random()) * engine::shared_random().range(90, 360);
        engine::tween::move(object(), p + fling, 0.3, {.ease = engine::ease::linear});
        engine::tween::rotate(object(), tumble, 0.3, {.ease = engine::ease::linear});
        // Matches the length of both tweens, so the object is destroyed as the flight ends.
        co_await engine::wait_seconds(0.3);
    } else {
        if (unitSkin* s = skin.get()) s->soundDeath(false);
        co_await engine::wait_seconds(3);
    }
    object().destroy();
}

} // namespace kolva
