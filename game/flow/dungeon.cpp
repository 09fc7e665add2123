/*
 * Creates, tracks and replaces the objects of the current map. The creation functions append a
 * handle to one of four lists, and tickOnce drops the empty handles before comparing list sizes
 * with the targets, so the lists decide what is spawned. on_create publishes the map through
 * instance. The work that depends on the floor waits for on_start, because game::moveMap writes
 * floor only after the map has been instantiated. Floor moves go back to the game controller,
 * which replaces the whole map object.
 */
#include "game/flow/dungeon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/circle_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/physics_queries.h"
#include "engine/scene/scene.h"
#include "engine/time/routine.h"
#include "game/ai/ai_hero.h"
#include "game/ai/nick_manager.h"
#include "game/ai/util_hero.h"
#include "game/core/hero.h"
#include "game/core/item.h"
#include "game/core/item_equip.h"
#include "game/core/obstacle.h"
#include "game/core/unit.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/flow/game.h"
#include "game/util/rand.h"
#include "game/util/verse.h"

namespace kolva {

engine::current<dungeon> dungeon::instance;

const engine::class_desc& dungeon::static_desc() {
    static const engine::class_desc d = engine::describe<dungeon>("dungeon")
                                            .base<engine::component>()
                                            .field("type", &dungeon::type)
                                            // Templates name the component's class under "type", so they set
                                            // the map's kind under this name.
                                            .field("dungeonType", &dungeon::type)
                                            .field("dungeonNum", &dungeon::dungeonNum)
                                            .field("useFall", &dungeon::useFall)
                                            .field("regenRadius", &dungeon::regenRadius)
                                            .field("ar_monPre", &dungeon::ar_monPre)
                                            .field("startMonLv", &dungeon::startMonLv)
                                            .field("floor", &dungeon::floor)
                                            .field("useObstacle", &dungeon::useObstacle)
                                            .field("targetTotalHeroNum", &dungeon::targetTotalHeroNum)
                                            .field("targetTotalMonNum", &dungeon::targetTotalMonNum)
                                            .field("ar_equipDropWeight", &dungeon::ar_equipDropWeight)
                                            .field("rewardCount", &dungeon::rewardCount)
                                            .field("maxItems", &dungeon::maxItems)
                                            .op("reset", &dungeon::reset)
                                            .op("moveToNextLv", &dungeon::moveToNextLv)
                                            .op("moveToPrevLv", &dungeon::moveToPrevLv)
                                            .done();
    return d;
}

float dungeon::difficultFactor() const {
    // With dungeonCount at 10 the divisor is 19, so floor 2 of dungeon 5 gives 8.5 / 19, about
    // 0.45.
    return (2.0f * static_cast<float>(dungeonNum) + 0.5f * static_cast<float>(floor) - 2.5f) /
           (2.0f * static_cast<float>(DataBase::dungeonCount) + 1.5f - 2.5f);
}

int dungeon::arenaVictoryLv() { return DataBase::maxScaleLv; }

std::string dungeon::current_pre_mon() const {
    // Floors count from 1 and the list from 0. A floor outside the list gives an empty string,
    // which tickOnce logs instead of spawning a monster.
    const int i = floor - 1;
    if (i < 0 || i >= static_cast<int>(ar_monPre.size())) return {};
    return ar_monPre[static_cast<std::size_t>(i)];
}

// The result is not clamped: dungeon 1 gives -0.1 to 0.3, dungeon 5 gives 0.3 to 0.7.
float dungeon::getAiSmartByDiffWithRandom() const { return rand::random(-0.2f, 0.2f) + 0.1f * dungeonDiff(); }

// Leaves the list untouched, unlike dropGone. The handle is tested first, since an empty one must
// not be dereferenced.
std::size_t dungeon::liveCount(const std::vector<engine::object_ref>& list) {
    return static_cast<std::size_t>(std::count_if(
        list.begin(), list.end(), [](const engine::object_ref& r) { return r && !r->is_destroy_pending(); }));
}

dungeon::~dungeon() {
    // An old map is destroyed at the end of the frame, after the next map's on_create has taken
    // instance. Without this test the old map would clear the new map's pointer.
    if (instance == this) instance = nullptr;
}

void dungeon::on_create() {
    instance = this;
    const int step = DataBase::arenaStep();
    const auto& rewards = DataBase::ar_arenaReward;
    // The step counts from 1 and is held to the table: with 5 rewards, step 7 becomes 5 and reads
    // index 4. The table must hold at least one reward, or the clamp has no valid range.
    rewardCount = rewards[static_cast<std::size_t>(std::clamp(step, 1, static_cast<int>(rewards.size())) - 1)];
}

void dungeon::on_start() {
    start_routine(tickBy1sec());
    reset();
    if (type == en_type::lobby) game::killCount = 0;
    // The chance grows by a fifth of the base per floor: floor 3 gives 1 + 0.2 × 2, so 1.4 times
    // the base.
    equipDropPer = DataBase::baseEquipDropPer * (1 + floorRewardMultiply * static_cast<float>(floor - 1));
    // A dungeonNum of 0 wraps to a huge index here, so the next line tests dungeonNum itself
    // before it compares the row.
    const auto row = static_cast<std::size_t>(dungeonNum - 1);
    if (dungeonNum < 1 || row >= DataBase::equipDropWeight.size()) {
        // Without a row this map drops no equipment (an empty weight list draws nothing).
        engine::log_error("map " + object().name() + ": dungeonNum " + std::to_string(dungeonNum) +
                          " has no row in the equipment drop table");
    } else {
        const auto& weights = DataBase::equipDropWeight[row];
        for (int g = 1; g <= DataBase::gradeCount; ++g) {
            // Weights are keyed by the grade written as text. A grade without an entry still gets
            // a 0, which keeps the weights in grade order. The loop appends, so running it twice
            // on one map would double the list.
            const auto it = weights.find(std::to_string(g));
            ar_equipDropWeight.push_back(it == weights.end() ? 0.0f : it->second);
        }
    }
    if (verse::sum(ar_equipDropWeight) > 0)
        ar_equipDropPerForDesc = verse::weightToPer(ar_equipDropWeight, equipDropPer);
    // reset has just emptied ar_obstacle, so a map that uses obstacles asks for its full target
    // here instead of waiting for the top-ups of four.
    if (useObstacle) makeObstacles(targetTotalObstacleNum - static_cast<int>(ar_obstacle.size()));
}

void dungeon::on_disable() {
    if (instance == this) instance = nullptr;
}

void dungeon::on_destroy() {
    if (instance == this) instance = nullptr;
}

// ---- creation ----

hero* dungeon::makeHero(engine::vec2 position) {
    engine::game_object& o = util::makeHero(position, 1);
    o.set_parent(&object(), true);
    // Tracked before the component check, so even an object without a hero component takes up a
    // place in the list and is removed by reset.
    ar_hero.emplace_back(&o);
    hero* h = o.get_component<hero>();
    if (!h) engine::log_error("unit/hero has no hero component");
    return h;
}

hero* dungeon::makeHero() { return makeHero(util::getGenPos(regenRadius)); }

hero* dungeon::makeAiHero() {
    hero* h = makeHero();
    if (!h) return nullptr;
    // The second argument rises by half a step per dungeon: 0 in dungeon 1, 4.5 in dungeon 10.
    util_hero::heroToOtherUserSetup(*h, static_cast<float>(dungeonNum - 1) * 0.5f);
    // Without a nick manager or with an empty nick list, the name stays as the setup above left
    // it.
    if (nick_manager::instance && !nick_manager::instance->ar_all.empty())
        h->name = nick_manager::instance->getRandomNick();
    h->object().add_component<ai_hero>().setup(getAiSmartByDiffWithRandom());
    return h;
}

unit* dungeon::makeMonster(const std::string& pre) { return makeMonster(pre, util::getGenPos(regenRadius)); }

unit* dungeon::makeMonster(const std::string& pre, engine::vec2 position) {
    engine::game_object& o = util::makeUnitFromTemplate(pre, position, 1);
    o.set_parent(&object(), true);
    // Appending also makes the monster count toward targetTotalMonNum at the next pass.
    ar_mon.emplace_back(&o);
    unit* u = o.get_component<unit>();
    if (!u) engine::log_error(pre + " has no unit component");
    return u;
}

engine::game_object& dungeon::makeItem(const std::string& name, engine::vec3 position) {
    engine::game_object& o = world().instantiate("item/" + name, position, {}, &object());
    // Picked-up items leave empty handles behind; a long run forgets them now and then.
    if (ar_item.size() >= 256 && ar_item.size() % 256 == 0) dropGone(ar_item);
    // New items go to the back, which keeps the list in order of age; clearOldestItems relies on
    // that when it starts from the front.
    ar_item.emplace_back(&o);
    // The size also counts empty handles and items already taken, so this is only a cheap first
    // test; clearOldestItems makes the exact count. A negative maxItems works as 0.
    if (ar_item.size() > static_cast<std::size_t>(std::max(maxItems, 0))) clearOldestItems();
    return o;
}

obstacle* dungeon::makeObstacle(const std::string& name, int lv, engine::vec2 position) {
    // Refused before anything is instantiated, so there is no object to undo or track.
    if (lv <= 0) return nullptr;
    engine::game_object& o = world().instantiate("obstacle/" + name, {position.x, position.y, 0}, {}, &object());
    ar_obstacle.emplace_back(&o);
    obstacle* ob = o.get_component<obstacle>();
    if (!ob) {
        engine::log_error("obstacle/" + name + " has no obstacle component");
        return nullptr;
    }
    return &ob->setLvLocal(lv);
}

namespace {
// Whether the object's solid colliders, where they now are, overlap a solid collider of anything else. Asks
// Box2D's tree: the house just placed or moved has made the query grid stale, and each try would build it.
bool overlapsAnything(engine::game_object& o) {
    thread_local std::vector<engine::query_hit> found; // kept for its room
    engine::scene& s = o.owner();
    for (engine::circle_collider* c : o.get_components_in_children<engine::circle_collider>()) {
        // Triggers neither block a house nor are checked for room.
        if (c->is_trigger) continue;
        c->refit();
        s.physics().overlap_circle_unindexed(c->object().position().xy(), c->world_radius(), 0xffff, false, found);
        for (const engine::query_hit& h : found) {
            const engine::collider* other = engine::collider_of(s, h.body_user, h.user);
            // The search can find the collider being tested, so hits on its own object are passed
            // over.
            if (other && &other->object() != &c->object()) return true;
        }
    }
    return false;
}
constexpr int obstacleTries = 32; // spawn positions tried before a top-up gives up until its next pass
} // namespace

obstacle* dungeon::makeObstacle(const std::string& name, int lv) {
    // A house never lands on a unit, a wall or another house: a body wedged inside one is pushed without end.
    obstacle* ob = makeObstacle(name, lv, util::getGenPos(regenRadius));
    if (!ob) return nullptr;
    engine::game_object& o = ob->object();
    // The position chosen on creation is the first try, so i starts at 1 and the house is moved at
    // most 31 times.
    for (int i = 1; overlapsAnything(o); ++i) {
        if (i == obstacleTries) {
            // Its handle is already in ar_obstacle. It reads empty once the object is gone, and
            // the next pass then drops it and sees the gap.
            o.destroy();
            return nullptr;
        }
        const engine::vec2 p = util::getGenPos(regenRadius);
        o.set_position({p.x, p.y, o.position().z});
    }
    return ob;
}

obstacle* dungeon::makeObstacle(const std::string& name) { return makeObstacle(name, randomObstacleLv()); }

// The count is of tries, not of houses standing afterwards: a try that finds no room adds nothing.
// Zero or a negative count does nothing.
void dungeon::makeObstacles(int count) {
    for (int i = 0; i < count; ++i)
        makeObstacle("house" + std::to_string(engine::shared_random().range_int(0, 4)));
}

namespace {
// The whole part of 1 + 0.1 × 2^x for x uniform in [1, top], held to 1 … 20.
int peakedLv(float top) {
    const float x = rand::random(1, top);
    // An x of 3 gives 1.8, so level 1; 4 gives 2.6, so level 2; 5 gives 4.2, so level 4. Every x
    // below about 3.32 gives level 1, which is some 58% of the draws when top is 5.
    return std::clamp(static_cast<int>(1 + 0.1f * std::pow(2.0f, x)), 1, 20);
}
} // namespace

int dungeon::randomObstacleLv() { return peakedLv(5); }
int dungeon::randomResetHeroLv() { return peakedLv(6); }

int dungeon::topUpHeroLv() {
    const hero* player = game::playerHero ? game::playerHero->get_component<hero>() : nullptr;
    // With no player hero the level counts as 1, so the centre is 0 and the clamp below lifts any
    // draw under 1.
    const int center = (player ? player->scaleLv() : 1) - 1;
    return std::clamp(rand::centerClosedInt(static_cast<float>(center), 1, 3), 1, DataBase::maxScaleLv);
}

// ---- population ----

void dungeon::destroyAll(std::vector<engine::object_ref>& list) {
    for (auto& r : list)
        if (r) r->destroy();
    // Emptied at once, because handles of objects still waiting for destruction would otherwise
    // count toward the targets.
    list.clear();
}

// Works in two steps: it counts the items still lying there, then removes from the front until the
// count fits. Items already taken, marked isDead, do not count.
void dungeon::clearOldestItems() {
    dropGone(ar_item);
    auto lying = [](const engine::object_ref& r) {
        const item* it = r ? r->get_component<item>() : nullptr;
        return it && !it->isDead;
    };
    std::size_t live = static_cast<std::size_t>(std::count_if(ar_item.begin(), ar_item.end(), lying));
    for (engine::object_ref& r : ar_item) {
        if (live <= static_cast<std::size_t>(std::max(maxItems, 0))) break;
        // An equipment object that is also an item counts toward live but is not removed here.
        // With a limit of 200, 150 such pieces and 60 orbs, the 10 oldest orbs go; if equipment
        // alone exceeds the limit, every orb goes and the count stays above it.
        if (!lying(r) || r->get_component<item_equip>()) continue;
        r->get_component<item>()->isDead = true; // nobody takes it in the rest of this frame
        r->destroy();
        --live;
    }
}

void dungeon::dropGone(std::vector<engine::object_ref>& list) {
    // An object only marked for destruction still has a full handle, so its place opens up for a
    // replacement only once it is really gone.
    std::erase_if(list, [](const engine::object_ref& r) { return !r; });
}

// A target of 5 places 4 rivals, a target of 0 or 1 none. Monsters and obstacles are not replaced
// here; on_start or the following passes do that.
void dungeon::reset() {
    destroyAll(ar_hero);
    destroyAll(ar_item);
    destroyAll(ar_mon);
    destroyAll(ar_obstacle);
    // One rival fewer than the target: the top-up adds the last one a second later.
    for (int i = 1; i < targetTotalHeroNum; ++i)
        if (hero* h = makeAiHero()) h->setup(randomResetHeroLv());
}

void dungeon::tickOnce() {
    dropGone(ar_obstacle);
    // From an empty map, 100 obstacles take at least 25 passes. The batch is not cut to the gap,
    // so 99 obstacles can become 103.
    if (useObstacle && static_cast<int>(ar_obstacle.size()) < targetTotalObstacleNum) makeObstacles(4);

    dropGone(ar_hero);
    if (static_cast<int>(ar_hero.size()) < targetTotalHeroNum)
        if (hero* h = makeAiHero()) h->setup(topUpHeroLv());

    dropGone(ar_mon);
    if (static_cast<int>(ar_mon.size()) < targetTotalMonNum) {
        const std::string pre = current_pre_mon();
        if (pre.empty()) {
            engine::log_error("map " + object().name() + " has no monster template for floor " +
                              std::to_string(floor));
        } else if (unit* m = makeMonster(pre)) {
            // The size grows by 0.3 per floor and per dungeon within a group of five, then starts
            // over: dungeon 1 floor 1 gives 1.5, dungeon 7 floor 2 gives 1.5 + 0.3 × 2 = 2.1.
            const float bodyScale = 1.5f + 0.3f * static_cast<float>(floor + ((dungeonNum - 1) % 5) - 1);
            // The first argument runs through the odd numbers: 1 in dungeon 1, 13 in dungeon 7.
            m->setupForMonster(2 * dungeonNum - 1, bodyScale);
            m->setup(floor);
        }
    }

    if (type == en_type::pk && !wasArenaVictoryPopupShow) {
        const hero* player = game::playerHero ? game::playerHero->get_component<hero>() : nullptr;
        if (player && player->scaleLv() >= arenaVictoryLv()) {
            // Raised before the call, so later passes do not pay the reward again while the hero
            // stays at the top level.
            wasArenaVictoryPopupShow = true;
            if (game::instance) game::instance->arenaVictory();
        }
    }
}

engine::routine dungeon::tickBy1sec() {
    while (true) {
        // The pass comes before the wait, so the map does not stand unattended for its first
        // second.
        tickOnce();
        co_await engine::wait_seconds(1);
    }
}

// ---- floors ----

void dungeon::moveToNextLv() {
    // moveMap deactivates this map and marks it for destruction, so nothing after the call should
    // rely on it.
    if (game::instance) game::instance->moveMap(object().name(), floor + 1, 0);
}

void dungeon::moveToPrevLv() {
    if (!game::instance) return;
    if (floor <= 1)
        game::instance->moveMap("lobby", 1, -1);
    else
        game::instance->moveMap(object().name(), floor - 1, 1);
}

} // namespace kolva
