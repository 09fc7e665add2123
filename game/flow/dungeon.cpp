#include "game/flow/dungeon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/core/obstacle.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/util/rand.h"
#include "game/util/verse.h"

namespace kolva {

dungeon* dungeon::instance = nullptr;

const engine::class_desc& dungeon::static_desc() {
    static const engine::class_desc d = engine::describe<dungeon>("dungeon")
                                            .base<engine::component>()
                                            .field("type", &dungeon::type)
                                            .field("dungeonNum", &dungeon::dungeonNum)
                                            .field("useFall", &dungeon::useFall)
                                            .field("regenRadius", &dungeon::regenRadius)
                                            .field("floor", &dungeon::floor)
                                            .field("ar_equipDropWeight", &dungeon::ar_equipDropWeight)
                                            .op("reset", &dungeon::reset)
                                            .done();
    return d;
}

float dungeon::difficultFactor() const {
    return (2.0f * static_cast<float>(dungeonNum) + 0.5f * static_cast<float>(floor) - 2.5f) /
           (2.0f * static_cast<float>(DataBase::dungeonCount) + 1.5f - 2.5f);
}

dungeon::~dungeon() {
    if (instance == this) instance = nullptr;
}

void dungeon::on_create() { instance = this; }

void dungeon::on_start() {
    equipDropPer = DataBase::baseEquipDropPer * (1 + floorRewardMultiply * static_cast<float>(floor - 1));
    const auto row = static_cast<std::size_t>(dungeonNum - 1);
    if (dungeonNum < 1 || row >= DataBase::equipDropWeight.size()) {
        // Without a row this map drops no equipment (an empty weight list draws nothing).
        engine::log_error("map " + object().name() + ": dungeonNum " + std::to_string(dungeonNum) +
                          " has no row in the equipment drop table");
    } else {
        const auto& weights = DataBase::equipDropWeight[row];
        for (int g = 1; g <= DataBase::gradeCount; ++g) {
            const auto it = weights.find(std::to_string(g));
            ar_equipDropWeight.push_back(it == weights.end() ? 0.0f : it->second);
        }
    }
    if (verse::sum(ar_equipDropWeight) > 0)
        ar_equipDropPerForDesc = verse::weightToPer(ar_equipDropWeight, equipDropPer);
}

void dungeon::on_disable() {
    if (instance == this) instance = nullptr;
}

void dungeon::on_destroy() {
    if (instance == this) instance = nullptr;
}

engine::game_object& dungeon::makeItem(const std::string& name, engine::vec3 position) {
    engine::game_object& o = world().instantiate("item/" + name, position, {}, &object());
    // Picked-up items leave empty handles behind; a long run forgets them now and then.
    if (ar_item.size() >= 256 && ar_item.size() % 256 == 0)
        std::erase_if(ar_item, [](const engine::object_ref& r) { return !r; });
    ar_item.emplace_back(&o);
    return o;
}

obstacle* dungeon::makeObstacle(const std::string& name, int lv, engine::vec2 position) {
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

obstacle* dungeon::makeObstacle(const std::string& name, int lv) {
    return makeObstacle(name, lv, util::getGenPos(regenRadius));
}

obstacle* dungeon::makeObstacle(const std::string& name) { return makeObstacle(name, randomObstacleLv()); }

int dungeon::randomObstacleLv() {
    const float x = rand::random(1, 5);
    return std::clamp(static_cast<int>(1 + 0.1f * std::pow(2.0f, x)), 1, 20);
}

void dungeon::destroyAll(std::vector<engine::object_ref>& list) {
    for (auto& r : list)
        if (r) r->destroy();
    list.clear();
}

void dungeon::reset() {
    destroyAll(ar_item);
    destroyAll(ar_obstacle);
}

} // namespace kolva
