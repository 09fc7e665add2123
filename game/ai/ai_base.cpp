/*
 * Turns what a body perceives around it into a steering vector through routines that meet only in
 * shared fields. Stance comes from the strongest threat, action and target come from the stance,
 * co_action turns those two into move_dir, and the physics step passes move_dir on. Control also
 * runs backwards: co_action calls thinkAction itself when its target is dead or missing, and
 * steering towards a kill can set the action to stop. A detour around a blocked target and a turn
 * away from missing ground both pause co_action, so its next pass does not overwrite the new
 * direction.
 */
#include "game/ai/ai_base.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random_shapes.h"
#include "engine/scene/game_object.h"
#include "engine/scene/physics_queries.h"
#include "engine/scene/scene.h"
#include "game/core/hero.h"
#include "game/core/item.h"
#include "game/core/obj.h"
#include "game/core/unit.h"
#include "game/core/util.h"
#include "game/util/rand.h"

namespace kolva {

namespace {

// A uniformly random point inside the circle of radius 1.
engine::vec2 unitDisc() { return engine::inside_unit_circle_polar(engine::shared_random()); }

// Scaled to length 1; the zero vector stays zero.
engine::vec2 normalise(engine::vec2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    // A body exactly on its target gives a zero vector; dividing by its length would put NaN into
    // move_dir.
    if (len <= 0) return {0, 0};
    return {v.x / len, v.y / len};
}

bool isZero(engine::vec2 v) { return v.x == 0 && v.y == 0; }

} // namespace

void ai_base::on_create() {
    // A configured skill outside [0, 1] would turn the error into a chance above 1 or below 0.
    smart = std::clamp(smart, 0.0f, 1.0f);
    move_dir = unitDisc();
}

void ai_base::setup(float _smart) { smart = std::clamp(_smart, 0.0f, 1.0f); }

void ai_base::on_enable() {
    // Zero means that no progress window is open, so the first check after enabling only records a
    // position and cannot call the body stuck. blocked_ is kept, because its entries run out by
    // the clock.
    progressSince_ = 0;
    detourUntil_ = 0;
    start_routine(co_thinkStance());
    start_routine(co_thinkAction());
    start_routine(co_action());
    start_routine(co_errorPlay());
    if (usesFallPrevention()) start_routine(co_fallPrevent());
}

void ai_base::on_fixed_update() {
    unit* u = body();
    if (!u || action == en_action::stop) return;
    // A monster standing on a zero vector is left alone; a hero takes it (it stops the hero).
    if (isZero(move_dir) && !bodyHero()) return;
    // Sends whatever vector was left last, so the body keeps walking while co_action waits between
    // passes.
    u->ctr_move(move_dir);
}

engine::vec2 ai_base::bodyPos() const {
    const unit* u = body();
    return u ? u->position().xy() : engine::vec2{};
}

float ai_base::distanceToObj(const obj& o) const {
    const engine::vec2 a = bodyPos();
    const engine::vec2 b = o.position().xy();
    return std::hypot(a.x - b.x, a.y - b.y);
}

engine::vec3 ai_base::getTpos() const {
    // Only the direction of move_dir counts: from (2, 3) with move_dir (0, 0.5) the point is (2,
    // 13). A zero vector gives the body's own position.
    const engine::vec2 d = normalise(move_dir);
    const unit* u = body();
    const engine::vec3 p = u ? u->position() : engine::vec3{};
    return {p.x + d.x * 10, p.y + d.y * 10, p.z};
}

obj* ai_base::currentTarget() const { return target.get(); }

void ai_base::setTarget(obj* o) { target = o; }

bool ai_base::isBlocked(const obj& o) const {
    const double now = clock().time;
    // Expired entries stay in the list until the next give-up prunes it, so the time has to be
    // compared here as well.
    return std::any_of(blocked_.begin(), blocked_.end(),
                       [&](const blockedTarget& b) { return b.target.get() == &o && now < b.until; });
}

bool ai_base::giveUpWhenBlocked(obj& t) {
    // The window follows the body, not one target: a body switching between targets behind the same house
    // is as stuck as one pushing at a single target.
    const double now = clock().time;
    const engine::vec2 own = bodyPos();
    if (now - progressSince_ < blockedCheckSeconds) return false;
    const engine::vec2 moved = own - progressFrom_;
    const unit* me = body();
    // A body standing by its prey is fighting, not stuck; an item within reach would have been picked up.
    const bool fighting = action == en_action::kill && me && distanceToObj(t) <= me->attackRange;
    // Measures the straight line between the window's two ends, not the path walked. From (0, 0)
    // at 10 s to (0.3, 0.2) at 11.5 s is about 0.36, below 0.5, so the body is stuck: the target
    // is blocked until 15.5 s and the detour lasts until 12.3 s.
    const bool stuck = progressSince_ > 0 && std::hypot(moved.x, moved.y) < blockedMinProgress && me && !fighting;
    progressFrom_ = own;
    progressSince_ = now;
    if (!stuck) return false;
    std::erase_if(blocked_, [&](const blockedTarget& b) { return !b.target || now >= b.until; });
    blocked_.push_back({engine::ref<obj>(&t), now + blockedForgetSeconds});
    detourUntil_ = now + detourSeconds;
    setTarget(nullptr);
    action = en_action::explore;
    // Walk off sideways, away from what held the body.
    const engine::vec2 away = normalise(own - t.position().xy());
    const float side = rand::chance(0.5f) ? 1.0f : -1.0f;
    // The sideways part weighs twice the backward part: away (1, 0) with side 1 gives (1, 2),
    // about 63 degrees off straight back. The random side keeps a body from trying the same way
    // round each time.
    move_dir = normalise(away + engine::vec2{-away.y * side, away.x * side} * 2.0f);
    return true;
}

bool ai_base::chanceR() const { return rand::chance(errorPlayReverseChance); }

hero* ai_base::bodyHero() const {
    unit* u = body();
    return u ? u->type_hero() : nullptr;
}

engine::vec2 ai_base::toTarget() const {
    const engine::vec2 p = bodyPos();
    return {targetPos.x - p.x, targetPos.y - p.y};
}

// ---- perception ----

const std::vector<obj*>& ai_base::perceive() const {
    // Callers walk this very vector, so an isThreat, isEnemy or item override that called perceive
    // again would change the list under their loop.
    std::vector<obj*>& out = seen_;
    out.clear();
    const unit* u = body();
    if (!u || !util::instance) return out;
    const std::uint16_t mask = util::instance->layer_unit | util::instance->layer_item;
    // One entry per object, where its first collider was reported: a hero's body and its pick-up trigger
    // would otherwise count it twice among the enemies.
    engine::overlap_circle(world(), u->position().xy(), sensRange, mask, true, hits_);
    // Each object has one obj or none, so telling the objs apart tells the objects apart; the obj look-up is a
    // load, and a look holds a dozen or so of them.
    for (const engine::collider_hit& h : hits_) {
        obj* o = obj::of(h.object);
        if (o && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    }
    return out;
}

obj* ai_base::findTarget_enemy(const std::vector<obj*>& seen, float threatLimit) const {
    obj* best = nullptr;
    float bestThreat = -std::numeric_limits<float>::infinity();
    for (obj* o : seen) {
        if (!isEnemy(*o) || isBlocked(*o)) continue;
        const float t = o->threat();
        // A negative limit switches the filter off; with a limit of 2, a threat of exactly 2 is
        // already passed over.
        if (threatLimit >= 0 && !(t < threatLimit)) continue;
        if (!best || t > bestThreat) {
            best = o;
            bestThreat = t;
        }
    }
    return best;
}

int ai_base::getEnemyCount(const std::vector<obj*>& seen) const {
    return static_cast<int>(std::count_if(seen.begin(), seen.end(), [this](obj* o) { return isEnemy(*o); }));
}

// The object's own tests first: most of what a brain sees is not a living hero, and finding the body costs
// more than they do.
bool ai_base::heroThreat(const obj& o) const {
    if (o.type() != obj::en_type::hero || o.isDead) return false;
    const unit* me = body();
    if (!me || &o == me) return false;
    const hero* h = o.type_hero();
    return h && h->canAffect(static_cast<const obj*>(me));
}

bool ai_base::heroEnemy(const obj& o) const {
    if (o.type() != obj::en_type::hero || o.isDead) return false;
    const unit* me = body();
    return me && &o != me && me->canAffect(&o);
}

obj* ai_base::bestItem(const std::vector<obj*>& seen, bool xpOnly) const {
    const unit* me = body();
    if (!me) return nullptr;
    obj* best = nullptr;
    float bestDist = 0;
    for (obj* o : seen) {
        if (o->type() != obj::en_type::item || o->scaleLv() < me->scaleLv() - 1 || isBlocked(*o)) continue;
        if (xpOnly) {
            if (o->object().name() != "xp") continue; // the orb template's object name
            // Nothing of the obstacle layer anywhere along 100 units in the orb's direction.
            const engine::vec2 from = me->position().xy();
            const engine::vec2 dir = normalise(o->position().xy() - from);
            const std::uint16_t wall = util::instance ? util::instance->layer_obstacle : 0;
            if (!engine::ray_cast(world(), from, from + dir * 100.0f, wall).empty()) continue;
        }
        const float d = distanceToObj(*o);
        // Level outranks distance however far the item lies: level 4 at 9 units beats level 3 at 1
        // unit.
        if (!best || o->scaleLv() > best->scaleLv() || (o->scaleLv() == best->scaleLv() && d < bestDist)) {
            best = o;
            bestDist = d;
        }
    }
    return best;
}

// ---- thinking ----

void ai_base::thinkStance() {
    const unit* me = body();
    if (!me) return;
    float M = 0;
    bool any = false;
    for (obj* o : perceive())
        if (isThreat(*o)) {
            // The first threat replaces the starting 0 instead of being compared with it, so a
            // lone negative value still counts. With no threat around, M stays 0 and d is minus
            // the body's own threat.
            M = any ? std::max(M, o->threat()) : o->threat();
            any = true;
        }
    const float d = M - me->threat();
    const float a = aggression;
    const float m = errorPlayMultiplyFactor;
    // With aggression 0.5 and factor 1 the bounds are 0.2, 1.0 and 1.5, so d = 1.2 is careful.
    // Factor 1.5 moves them to 0.05, 1.25 and 2.0, and the same d becomes normal. The tests must
    // run from the lowest bound up.
    if (d <= a - 0.3f * m)
        stance = en_stance::offensive;
    else if (d <= a + 0.5f * m)
        stance = en_stance::normal;
    else if (d <= a + m)
        stance = en_stance::careful;
    else
        stance = en_stance::fear;
}

void ai_base::pursue(obj* E) {
    obj* t = currentTarget();
    // Holding on to a valid target stops the body from swinging to the strongest enemy at each
    // think. A noisier brain has a lower r and switches more often. After a stop the action is no
    // longer kill, so E is taken directly.
    if (action == en_action::kill && t && isPursuable(*t) && !t->isDead && distanceToObj(*t) < sensRange &&
        chanceR())
        return;
    setTarget(E);
    action = en_action::kill;
}

void ai_base::thinkAction() {
    if (!body()) return;
    const std::vector<obj*>& seen = perceive();
    obj* E = findTarget_enemy(seen, -1);
    const int N = getEnemyCount(seen);
    // The item branch: a found item becomes the target on its roll and roll r, and ends the think.
    auto takeItem = [&](float p) {
        obj* it = findTarget_item(seen);
        // The two chances multiply: p = 0.6 with r = 0.8 takes the item in 48% of thinks. A failed
        // roll leaves target and action alone, and the stance goes on to its enemies.
        if (it && rand::chance(p) && chanceR()) {
            setTarget(it);
            action = en_action::item;
            return true;
        }
        return false;
    };
    switch (stance) {
    case en_stance::fear:
        setTarget(E);
        if (E) action = en_action::run;
        break;
    case en_stance::careful:
        if (takeItem(0.6f)) return;
        setTarget(E);
        if (E) action = N > 2 && chanceR() ? en_action::explore : en_action::run;
        break;
    case en_stance::normal:
        if (takeItem(1)) return;
        if (E) {
            // Staying sets no target of its own: it circles the one already held, and without one
            // the last line of this method replaces the action.
            if (N > 2 && chanceR())
                action = en_action::stay;
            else if (rand::chance(0.5f) && chanceR()) {
                setTarget(E);
                action = en_action::kill;
            } else
                pursue(E);
        }
        break;
    case en_stance::offensive:
        if (takeItem(0.7f)) return;
        if (E) pursue(E);
        break;
    }
    // Covers the branches that found nobody: fear and careful clear the target when E is null,
    // which ends here as explore, or in 1% of cases as stop.
    if (!currentTarget()) action = rand::chance(0.01f) ? en_action::stop : en_action::explore;
}

// ---- steering ----

void ai_base::aimAtTarget() { move_dir = normalise(toTarget() + unitDisc() * 0.5f) + errorPlayDir; }

void ai_base::steerKill(obj& t) {
    aimAtTarget();
    const unit* me = body();
    // Stops 0.2 inside the range rather than on its edge: with attackRange 2 the body walks on
    // until it is closer than 1.8.
    if (me && distanceToObj(t) < me->attackRange - 0.2f) {
        move_dir = {0, 0};
        action = en_action::stop;
    }
}

void ai_base::heroKillSkills() {
    hero* h = bodyHero();
    obj* t = currentTarget();
    if (!h || !t) return;
    // The sprint roll is also reached when the spin roll succeeds but the target is too far.
    // Within reach that makes 40% spin and 24% sprint; out of reach, 40% sprint. With an error of
    // 0.4 the reach is 6.6.
    if (rand::chance(0.4f) && distanceToObj(*t) < 5 + 4 * errorPlayChance)
        h->startSpin();
    else if (rand::chance(0.4f))
        h->startSprint();
}

void ai_base::afterItemSteer() {
    if (hero* h = bodyHero(); h && rand::chance(0.2f)) h->startSprint();
}

void ai_base::beforeRunSteer() {
    if (hero* h = bodyHero(); h && chanceR()) h->startSpin();
}

void ai_base::afterExploreStep() {
    if (hero* h = bodyHero(); h && rand::chance(0.15f)) h->startSprint();
}

// ---- routines ----

engine::routine ai_base::co_errorPlay() {
    co_await engine::next_frame();
    while (true) {
        // With smart 0.6 the error lies between 0.2 and 0.4; with smart 1 it is 0, so r and the
        // factor are 1 and the direction error vanishes.
        const float e = rand::random((1 - smart) * 0.5f, 1 - smart);
        errorPlayChance = e;
        errorPlayReverseChance = 1 - e;
        errorPlayMultiplyFactor = rand::chance(0.5f) ? 1 + e : 1 - e;
        errorPlayDir = normalise(unitDisc()) * e;
        co_await engine::wait_seconds(rand::random(0.5f, 3));
    }
}

engine::routine ai_base::co_thinkStance() {
    co_await engine::next_frame();
    while (true) {
        thinkStance();
        co_await engine::wait_seconds(rand::random(0.05f, 0.2f) + errorPlayChance);
    }
}

engine::routine ai_base::co_thinkAction() {
    co_await engine::next_frame();
    while (true) {
        thinkAction();
        // Each test reads the action as it is then: steering may change it during a wait.
        if (action == en_action::stop) co_await engine::wait_seconds(rand::random(0.5f, 1.5f));
        if (action == en_action::item) co_await engine::wait_seconds(rand::random(1, 2));
        // Holds a kill for seconds before this routine reconsiders it; co_action still thinks
        // sooner if the target dies or disappears.
        if (action == en_action::kill) co_await engine::wait_seconds(rand::random(3, 5));
        co_await engine::wait_seconds(rand::random(0.05f, 0.2f) + errorPlayChance);
    }
}

engine::routine ai_base::co_action() {
    co_await engine::next_frame();
    while (true) {
        // Skips the whole pass, so the direction set by the turn or the detour stays in move_dir
        // while the thinking routines carry on.
        if (fallPreventTimer > 0 || clock().time < detourUntil_) {
            co_await engine::next_frame();
            continue;
        }
        if (obj* t = currentTarget()) {
            // On a failed roll the body steers by the old position, which may even belong to the
            // previous target.
            if (chanceR()) targetPos = t->position().xy();
            const engine::vec2 own = bodyPos();
            switch (action) {
            case en_action::item:
                if (giveUpWhenBlocked(*t)) break;
                move_dir = normalise(toTarget()) + errorPlayDir;
                afterItemSteer();
                break;
            case en_action::kill:
                if (t->isDead)
                    thinkAction();
                else if (!giveUpWhenBlocked(*t))
                    steerKill(*t);
                break;
            case en_action::run:
                beforeRunSteer();
                move_dir = normalise((own - targetPos) + unitDisc() * 0.5f) + errorPlayDir;
                break;
            case en_action::stay: {
                const float spread = rand::random(-errorPlayChance, errorPlayChance);
                // Picks a point about 3 units from the target on the body's own side: an error of
                // 0.4 gives 1.8 to 4.2 units. Fall prevention writes tpos too, so it is used here
                // before the wait.
                tpos = targetPos + normalise(own - targetPos) * (3 * (1 + spread));
                move_dir = normalise((tpos - own) + unitDisc() * 0.5f) + errorPlayDir;
                // The target may be destroyed during this wait, so t must not be used after it;
                // the check below asks for the target afresh.
                co_await engine::wait_seconds(rand::random(0.1f, 0.2f));
                break;
            }
            case en_action::explore:
                // Dropping the target leads straight into the branch below, which thinks again and
                // may pick another one.
                setTarget(nullptr);
                break;
            case en_action::stop:
                break;
            }
        }
        // A target given up above also arrives here, so a replacement is sought in the same pass,
        // with the blocked one filtered out by isBlocked.
        if (!currentTarget()) {
            thinkAction();
            if (action == en_action::explore) {
                move_dir = normalise(move_dir) + unitDisc();
                afterExploreStep();
                co_await engine::wait_seconds(rand::random(0.1f, 0.5f));
            }
        }
        // Reached by every pass that gets beyond the suspension test, so the loop cannot spin
        // without yielding. The pause grows from 0.05 s without error to 0.25 s at an error of 1.
        co_await engine::wait_seconds(0.05f + 0.2f * errorPlayChance);
    }
}

engine::routine ai_base::co_fallPrevent() {
    co_await engine::next_frame();
    while (true) {
        auto look = [this] {
            const engine::vec3 p = getTpos();
            tpos = {p.x, p.y};
            return util::calGrounded({p.x, p.y, 0});
        };
        if (look()) {
            co_await engine::next_frame();
            continue;
        }
        // Tests the point 10 units ahead after each draw and stops at the first with ground. If 50
        // draws find none, the last one is kept, so the search ends within the frame.
        for (int i = 0; i < 50 && !look(); ++i) move_dir = unitDisc();
        fallPreventTimer = 1;
        // The ground is not tested during this second, which gives the body time to walk away from
        // the edge before co_action steers again.
        while (fallPreventTimer > 0) {
            fallPreventTimer -= static_cast<float>(clock().delta);
            co_await engine::next_frame();
        }
        co_await engine::next_frame();
    }
}

} // namespace kolva
