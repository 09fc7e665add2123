/*
 * Shows a unit's state through its animator, facing, hit reaction and sounds. The unit pushes
 * events in (setDir, playAniDirect, getHitEffect), while on_update pulls speed, cool-down and
 * death from the unit each frame and turns the skin to the target during a swing. findParts looks
 * the parts up once, and entry points call it themselves so that they work before on_create.
 * Overlapping hits each run their own co_getHit but share one white flash, counted by flashDepth_.
 */
#include "game/core/unitSkin.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>

#include "engine/core/random.h"
#include "engine/core/random_shapes.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rigidbody.h"
#include "game/core/heroSkin.h"
#include "game/core/unit.h"
#include "game/data/accessibility.h"
#include "game/util/verse.h"

namespace kolva {

const engine::class_desc& unitSkin::static_desc() {
    static const engine::class_desc d = engine::describe<unitSkin>("unitSkin")
                                            .base<engine::component>()
                                            .op("getHitEffect", &unitSkin::getHitEffect)
                                            .op("playSound", &unitSkin::playSound)
                                            .done();
    return d;
}

float unitSkin::attackParam(float attackCool) {
    // A cool-down of 0 (a unit not set up yet) would ask for an endless swing speed.
    if (!(attackCool > 0)) return 1;
    const float perSecond = 1 / attackCool;
    // Swings slower than two a second play at normal speed, and faster ones at the rate less one:
    // a cool-down of 0.4 s is 2.5 a second and gives 1.5. Both branches meet at 1.
    return perSecond < 2 ? 1 : perSecond - 1;
}

float unitSkin::moveParam(engine::vec2 velocity, float scale) {
    // Standing still gives exactly 0, while any motion starts above 0.5. Velocity (3, 4) at scale
    // 1 gives 25 × 0.01 + 0.5 = 0.75, and a larger scale lowers the first part.
    if (velocity.x == 0 && velocity.y == 0) return 0;
    return velocity.length_squared() * 0.01f / scale + 0.5f;
}

float unitSkin::dirAngle(engine::vec2 dir) { return verse::ToDirAngle(dir.normalized()); }

kolva::unit* unitSkin::owner() const {
    findParts();
    return unit.get();
}

float unitSkin::angle() const {
    findParts();
    const engine::game_object* a = anchor.get();
    return a ? a->local_euler.z : 0;
}

kolva::heroSkin* unitSkin::heroSkin() const { return get_component<kolva::heroSkin>(); }

void unitSkin::findParts() const {
    if (found_) return;
    // Set before the lookups, so a missing part is remembered as missing and a part added later is
    // not picked up.
    found_ = true;
    ani_ = object().get_component_in_children<engine::animator>(true);
    unit = object().get_component_in_parent<kolva::unit>();
    speaker = get_component<skinSpeaker>();
    box_skin_ = ani_ ? &ani_->object() : nullptr;
    anchor = object().find_child("skin");
}

void unitSkin::on_create() {
    findParts();
    self_ = this;
}

bool unitSkin::playsAttack(const engine::animator& a) {
    constexpr int actionLayer = 1;
    // The state is looked up by name only when the controller's serial changes; other frames
    // compare two indices.
    if (attackStateFor_ != a.controller_serial()) {
        attackStateFor_ = a.controller_serial();
        const engine::anim_controller* c = a.controller();
        attackState_ = c && c->layers.size() > actionLayer ? c->layers[actionLayer].find_state("attack") : -1;
    }
    // The first test keeps -1, the mark for a missing layer or state, from matching.
    return attackState_ >= 0 && a.current_state_index(actionLayer) == attackState_;
}

void unitSkin::on_update() { updateUnitSkin(); }

engine::animator* unitSkin::updateUnitSkin() {
    kolva::unit* u = unit.get();
    // Without a unit nothing is updated, not even the reset of the box position that clears the
    // shake offset.
    if (!u) return nullptr;
    engine::animator* a = ani_.get();
    if (a) {
        a->set_float(attackParam_, attackParam(u->attackCool));
        const engine::rigidbody* body = u->rigid.get();
        a->set_float(moveParam_, moveParam(body ? body->velocity() : engine::vec2{}, u->scale));
        a->set_bool(deathParam_, u->isDead);
    }
    // The unit asks the skin it found whether the swing plays; when that is this skin, the animator is at hand.
    const bool attacking = self_.object().id() && u->skin == self_ ? a && playsAttack(*a) : u->nowAttackAni();
    if (attacking)
        if (kolva::unit* target = u->attackTarget.get()) headTo(target->object().position().xy());
    // A live animator is on box_skin (a component never changes objects).
    if (engine::game_object* box = a ? &a->object() : box_skin_.get()) box->local_position = {};
    return a;
}

void unitSkin::soundDeath(bool /*isLoudly*/) {
    findParts();
    if (skinSpeaker* s = speaker.get()) s->maxDistance = 100;
}

void unitSkin::setDir(engine::vec2 dir) {
    // Comparing the bits skips the angle calculation for a repeated direction. It needs vec2 to be
    // exactly 64 bits wide.
    if (std::bit_cast<std::uint64_t>(dir) != std::bit_cast<std::uint64_t>(lastDir_)) {
        lastDir_ = dir;
        lastDirAngle_ = dirAngle(dir);
    }
    // Applied even when the direction is unchanged, since the angle overload may have turned the
    // anchor in between.
    setDir(lastDirAngle_);
}

void unitSkin::setDir(float angle) {
    findParts();
    if (engine::game_object* a = anchor.get()) a->local_euler = {0, 0, angle};
}

void unitSkin::headTo(engine::vec2 tpos) { setDir(tpos - object().position().xy()); }

void unitSkin::playAniDirect(const std::string& str, int layer) {
    findParts();
    if (engine::animator* a = ani_.get()) a->play(str, layer);
}

bool unitSkin::isCurrentAni(std::string_view name, int layer) const {
    findParts();
    const engine::animator* a = ani_.get();
    return a && a->is_in_state(name, layer);
}

void unitSkin::getHitEffect() {
    findParts();
    start_routine(co_getHit());
}

namespace {

engine::color towardsWhite(engine::color c) {
    const float k = unitSkin::flashWhite;
    // Each channel covers the share k of its distance to 1: with k at 0.5, 0.2 would become 0.6.
    // Alpha stays, so transparent shapes stay transparent.
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// Holds one hit's share of the flash; a routine stopped early (its unit disabled or destroyed) lets go of it
// when its frame goes.
struct flash_hold {
    std::function<void()> release;
    explicit flash_hold(std::function<void()> r) : release(std::move(r)) {}
    // A copy would release the same share twice and end the flash too early for another hit.
    flash_hold(const flash_hold&) = delete;
    flash_hold& operator=(const flash_hold&) = delete;
    ~flash_hold() { end(); }
    void end() {
        if (!release) return;
        auto r = std::move(release);
        // A moved-from function is in an unspecified state, so it is emptied explicitly. That
        // makes a second end(), or the destructor after it, do nothing.
        release = nullptr;
        r();
    }
};

} // namespace

void unitSkin::beginFlash() {
    if (flashDepth_++ > 0) return; // already white: the colours kept are the unit's own
    flashSaved_.clear();
    engine::game_object* box = box_skin_.get();
    // The depth has been counted already, so the matching endFlash still balances and finds
    // nothing to restore.
    if (!box) return;
    for (engine::look* l : box->get_components_in_children<engine::look>(true)) {
        flashedLook f;
        f.look = l;
        f.colors.reserve(l->shapes.size() * 2);
        for (engine::look_shape& s : l->shapes) {
            // Two colours are stored per shape, fill at 2i and outline at 2i + 1, and endFlash
            // reads them back in that order.
            f.colors.push_back(s.fill);
            f.colors.push_back(s.outline);
            s.fill = towardsWhite(s.fill);
            s.outline = towardsWhite(s.outline);
        }
        flashSaved_.push_back(std::move(f));
    }
}

void unitSkin::endFlash() {
    // With two hits overlapping, the first end lowers the depth to 1 and returns; the last one
    // restores the colours.
    if (flashDepth_ == 0 || --flashDepth_ > 0) return;
    for (flashedLook& f : flashSaved_) {
        engine::look* l = f.look.get();
        if (!l) continue;
        // The shapes may have changed during the flash, so only the pairs present on both sides
        // are restored: 8 saved colours and 3 shapes give 3.
        const std::size_t n = std::min(l->shapes.size(), f.colors.size() / 2);
        for (std::size_t i = 0; i < n; ++i) {
            l->shapes[i].fill = f.colors[2 * i];
            l->shapes[i].outline = f.colors[2 * i + 1];
        }
    }
    flashSaved_.clear();
}

engine::routine unitSkin::co_getHit() {
    // With flashes turned off the unit only shakes.
    const bool flashes = accessibility::flash();
    if (flashes) beginFlash();
    // Taken only after beginFlash, so each release has its begin. With flashes off the function is
    // empty and end() does nothing.
    flash_hold flash(flashes ? std::function<void()>([this] { endFlash(); }) : std::function<void()>());
    const double flashUntil = clock().time + flashTime;
    // Eight random offsets with a radius shrinking from 0.8 to 0.1, 0.03 s apart, so the shake
    // fades over about a quarter of a second.
    for (int n = 8; n >= 1; --n) {
        if (engine::game_object* box = box_skin_.get())
            box->local_position = engine::inside_unit_sphere(engine::shared_random()) * (n * 0.1f);
        co_await engine::wait_seconds(0.03);
        // The small tolerance absorbs rounding in the clock. Should flashTime outlast the shake,
        // the hold's destructor ends the flash with the routine.
        if (clock().time + 1e-6 >= flashUntil) flash.end();
    }
}

void unitSkin::playSound(const std::string& name) {
    findParts();
    if (skinSpeaker* s = speaker.get()) s->playOneShot(name);
}

} // namespace kolva
