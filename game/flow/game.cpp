#include "game/flow/game.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace kolva {

game* game::instance = nullptr;
engine::object_ref game::playerHero;

const engine::class_desc& game::static_desc() {
    static const engine::class_desc d = engine::describe<game>("game").base<engine::component>().done();
    return d;
}

game::~game() {
    if (instance != this) return;
    instance = nullptr;
    playerHero.reset();
}

void game::on_create() {
    world().clock().target_frame_rate = 60;
    instance = this;
    buildLvTables();
}

void game::on_destroy() {
    if (instance != this) return;
    instance = nullptr;
    playerHero.reset();
}

void game::on_update() {
    // The controller owns the time scale: any other value is overwritten here.
    engine::game_clock& clock = world().clock();
    if (leftFreezeTick > 0) {
        leftFreezeTick -= 1;
        clock.time_scale = 0;
    } else {
        clock.time_scale = 1;
    }
}

void game::gameOver() {
    // The game-over screen opens through the screen manager, which names it "basic/gameOver".
    engine::log_info("game over");
}

void game::buildLvTables() {
    for (int i = 0; i < 20; ++i) {
        local_scaleLvData.emplace_back();
        kolva::scaleLvData& row = local_scaleLvData.back();
        row.lv = i + 1;
        row.hp = calHpScale(i + 1);
        row.hpRegen = calHpRegenScale(i + 1);
        row.xp = calXp(i + 1);
        row.xpGet = calXpGet(i + 1);
        row.scale = calScale(i + 1);
        row.dmg = calDmgScale(i + 1);
    }
    for (int p = 0; p < 30; ++p) {
        local_LvStatData.push_back(std::pow(2.0f, static_cast<float>(p)));
        local_LvGoldData.push_back(std::pow(1.26f, static_cast<float>(p)));
    }
}

const game& game::live() {
    if (!instance) throw std::logic_error("the level tables are read before the game controller exists");
    return *instance;
}

const std::vector<kolva::scaleLvData>& game::scaleLvData() { return live().local_scaleLvData; }
const std::vector<float>& game::LvStatData() { return live().local_LvStatData; }
const std::vector<float>& game::LvGoldData() { return live().local_LvGoldData; }

namespace {
float power(float base, int lv) { return std::pow(base, static_cast<float>(lv - 1)); }
} // namespace

float game::calHpScale(int lv) { return power(1.7f, lv); }
float game::calHpRegenScale(int lv) { return power(1.35f, lv); }
float game::calXp(int lv) { return 50 * power(3.0f, lv); }
float game::calXpGet(int lv) { return 2.5f * power(2.5f, lv); }
float game::calScale(int lv) { return power(1.2f, lv); }
float game::calDmgScale(int lv) { return power(1.45f, lv); }

} // namespace kolva
