/*
 * Moves a wandering animal by setting its position directly, while a routine decides when it rests
 * and when it sets off again. The two share isMove, dir and moveSpeed: the routine and use set
 * them, and on_update takes the steps. A bump enters through use, which picks a reaction and then
 * rolls for food and gold separately.
 */
#include "game/flow/chick.h"

#include "engine/anim/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rigidbody.h"
#include "engine/sound/audio_source.h"
#include "game/core/item_gold.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/util/rand.h"
#include "game/util/verse.h"

namespace kolva {

namespace {

constexpr const char* movingStates[] = {"Run", "Bounce", "Swim/Fly", "Jump"};
constexpr const char* restingStates[] = {"Clicked", "Idle A", "Idle B", "Idle C", "Munch/Peck"};

// A uniform point of the unit disc, drawn as the chick always has (the square of the radius, then an angle in
// degrees): runs that start in the town, the recorded fights among them, depend on its order of draws.
engine::vec2 insideUnitCircle() {
    // The square root spreads the points evenly over the disc; the plain draw as a radius would
    // crowd them at the centre. A draw of 0.25 gives a radius of 0.5.
    const float r = std::sqrt(rand::random(0, 1));
    return verse::DegreeToVector2(rand::random(0, 360)) * r;
}

} // namespace

// use is overloaded, so the cast selects the one without a unit.
const engine::class_desc& chick::static_desc() {
    static const engine::class_desc d = engine::describe<chick>("chick")
                                            .base<item>()
                                            .op("use", static_cast<void (chick::*)()>(&chick::use))
                                            .op("startMove", &chick::startMove)
                                            .op("spin", &chick::spin)
                                            .done();
    return d;
}

engine::vec2 chick::pos() const { return object().position().xy(); }

// Prefers the map it is placed under and falls back to the current dungeon, so the result can
// still be null.
dungeon* chick::map() const {
    if (dungeon* d = object().get_component_in_parent<dungeon>()) return d;
    return dungeon::instance;
}

void chick::on_create() {
    anim = object().get_component_in_children<engine::animator>(true);
    if (engine::animator* a = anim.get()) tr_skin = a->object().parent();
    rigid = get_component<engine::rigidbody>();
    speaker = get_component<engine::audio_source>();
    dir = verse::DegreeToVector2(rand::random(0, 360));
    start_routine(co_behaviour());
    const dungeon* d = map();
    const engine::vec2 at = util::getGenPos(d ? d->regenRadius : 1.0f);
    object().set_position({at.x, at.y, object().position().z});
    // The first step finds no distance covered, counts as blocked and draws a new heading.
    prevPos = at;
    moveSpeed = walkSpeed;
    setSpeedParam(1);
}

// After a rest it goes straight on to startMove, unless a bump has already set it running. A spin
// clears isMove, so a later pass sets it walking again.
engine::routine chick::co_behaviour() {
    while (true) {
        if (rand::chance(restChance)) {
            rest();
            co_await engine::wait_seconds(rand::random(2, 10));
        }
        if (!isMove) startMove();
        co_await engine::wait_seconds(rand::random(0.2f, 1));
    }
}

void chick::rest() {
    isMove = false;
    if (engine::audio_source* s = speaker.get()) s->play();
    play(verse::getRandom(restingStates));
    // A run lasts until the next rest, since spin leaves moveSpeed alone.
    moveSpeed = walkSpeed;
    setSpeedParam(1);
}

void chick::on_update() {
    if (isMove) {
        // The limit is 0.04 for walking and 0.08 for running. When a bump turns a walk into a run,
        // the last step of 0.05 lies under 0.08, so the run begins on a fresh heading.
        const engine::vec2 now = pos();
        // Blocked: the last step carried it no more than 0.8 of a step.
        if (engine::distance(now, prevPos) <= 0.8f * moveSpeed) dir = insideUnitCircle();
        // A heading this close to zero can't be normalised reliably, so a random direction
        // replaces it.
        if (dir.length_squared() < 1e-8f) dir = verse::DegreeToVector2(rand::random(0, 360));
        dir = dir.normalized();
        const engine::vec2 to = now + dir * moveSpeed;
        object().set_position({to.x, to.y, object().position().z});
        if (engine::game_object* skin = tr_skin.get()) skin->set_world_angle(verse::ToDirAngle(dir));
        prevPos = now;
    }
    if (engine::rigidbody* rb = rigid.get()) rb->stop();
}

void chick::startMove() {
    // The slight turn adds at most 0.3 to a heading of length 1, which bends it by less than 18
    // degrees. on_update brings the length back to 1 before stepping.
    if (rand::chance(newHeadingChance))
        dir = insideUnitCircle();
    else
        dir = dir + insideUnitCircle() * 0.3f;
    play(verse::getRandom(movingStates));
    isMove = true;
}

void chick::spin() {
    play("Spin/Splash");
    isMove = false;
    setSpeedParam(1);
}

void chick::use(unit& /*u*/) { use(); }

void chick::use() {
    if (engine::audio_source* s = speaker.get()) s->play();
    if (rand::chance(runAwayChance)) {
        moveSpeed = runSpeed;
        setSpeedParam(2);
        startMove();
    } else {
        spin();
    }
    const engine::vec2 at = pos();
    // Until the first apple is given the chance isn't even drawn, so the first bump surely takes
    // this branch; the flag then leaves later bumps to foodChance.
    if (!DataBase::chickFirstApple() || rand::chance(foodChance)) {
        if (!DataBase::chickFirstApple()) DataBase::chickFirstApple(true);
        util::dropFood(DataBase::findFood(DataBase::playerGradeByArenaStep(), DataBase::en_priceType::gold),
                       {at.x, at.y, 0}, 1);
    }
    if (rand::chance(goldChance)) dropGold();
}

void chick::dropGold() {
    const std::vector<float>& gold = game::LvGoldData();
    // Two arena steps share one entry: steps 1 and 2 read index 0, steps 3 and 4 index 1. Steps
    // past the table drop nothing.
    const auto i = static_cast<std::size_t>((DataBase::arenaStep() - 1) / 2);
    if (i >= gold.size()) return;
    // An entry of 40 gives about 20 to 60. Small entries can come out as 0, and then no coin is
    // made.
    const int amount = verse::toIntF(gold[i] * rand::random(0.5f, 1.5f));
    dungeon* d = map();
    if (amount <= 0 || !d) return;
    const engine::vec2 at = pos();
    engine::game_object& coin = d->makeItem("gold", {at.x, at.y, -1});
    if (item_gold* g = coin.get_component<item_gold>()) g->setup(amount);
    util::attachAni_itemDrop(coin);
}

void chick::play(const char* state) {
    if (engine::animator* a = anim.get()) a->play(state);
}

void chick::setSpeedParam(float s) {
    if (engine::animator* a = anim.get()) a->set_float("speed", s);
}

} // namespace kolva
