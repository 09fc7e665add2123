/*
 * Controls the player's way between the lobby and the other maps, and the events of a run: game
 * over, revival, arena victory and exit. Map changes go through moveMap, which swaps the map
 * object, places the hero, sets the floor and matches screens and auto play to the kind of map.
 * Popups and the revive ad are given this object and the name of an op, and the answer arrives
 * through that op. on_create also builds the level tables, which the static accessors can read
 * only while a controller exists.
 */
#include "game/flow/game.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/content_error.h"
#include "engine/core/current.h"
#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/routine.h"
#include "game/core/hero.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/accessibility.h"
#include "game/data/saveKeptAside.h"
#include "game/flow/dungeon.h"
#include "game/flow/playerControl.h"
#include "game/flow/runRecord.h"
#include "game/local/localStr.h"
#include "game/services/ads_manager.h"
#include "game/ui/pop_message.h"
#include "game/ui/ui_log.h"
#include "game/ui/ui_manager.h"
#include "game/util/verse.h"

namespace kolva {

// The two constants are declared separately; the build stops if only one of them is changed.
static_assert(game::arenaVictoryLv == DataBase::maxScaleLv);

engine::current<game> game::instance;

// This state sits in statics and does not go away with the controller object, so each value is put
// back by hand.
KOLVA_RESET_STATICS(reset_game) {
    game::playerHero.reset();
    game::leftFreezeTick = 0;
    game::currentMapName.clear();
    game::killCount = 0;
    game::reviveCount = 0;
}
engine::object_ref game::playerHero;

// reviveOp, arenaVictoryReplyOp and exitReplyOp are the same constants that are handed to the ad
// and popup calls. Registering under them keeps the name asked for and the name found alike.
const engine::class_desc& game::static_desc() {
    static const engine::class_desc d = engine::describe<game>("game")
                                            .base<engine::component>()
                                            .field("playOnStart", &game::playOnStart)
                                            .op("moveToLobby", &game::moveToLobby)
                                            .op("gameOver", &game::gameOver)
                                            .op("showReviveAd", &game::showReviveAd)
                                            .op("tryReviveWithDia", &game::tryReviveWithDia)
                                            .op(reviveOp, &game::revive)
                                            .op("reset", &game::reset)
                                            .op("arenaVictory", &game::arenaVictory)
                                            .op(arenaVictoryReplyOp, &game::OnArenaVictoryBt)
                                            .op("openExitToLobbyPopup", &game::openExitToLobbyPopup)
                                            .op(exitReplyOp, &game::OnOpenExitToLobbyPopup)
                                            .done();
    return d;
}

game::~game() {
    // Only the controller that instance names may clear the shared state; an older one going away
    // must not take the hero from its successor.
    if (instance != this) return;
    instance = nullptr;
    playerHero.reset();
}

void game::on_create() {
    // The frame-rate target; a desktop screen does not sleep while a scene runs, so there is nothing to keep
    // awake here.
    world().clock().target_frame_rate = 60;
    instance = this;
    accessibility::applyTextSize();
    // The accessors hand these tables out as soon as instance is set, so they are filled here and
    // not in on_start. buildLvTables appends, so a second call on the same object would double the
    // rows.
    buildLvTables();
}

void game::on_start() {
    // Without playOnStart the controller still offers its tables and time control, but loads no
    // map and makes no hero.
    if (!playOnStart) return;
    // The hero is made only on the next line, so this first move finds none and skips its
    // placement, setup and reset.
    moveMap("lobby", 1, -1);
    makePlayerHero();
    start_routine(co_startSetting());
    showScreen("basic/gameOver", false);
    // A save found damaged at start was kept aside: the player hears of it before anything else.
    saveKeptAside::show();
}

void game::on_destroy() {
    if (instance != this) return;
    instance = nullptr;
    playerHero.reset();
}

void game::freeze(int ticks) {
    // The new count replaces the running one and is not added: freeze(3) with 5 ticks left leaves
    // 3. With hit stop switched off the call changes nothing.
    if (accessibility::hitStop()) leftFreezeTick = ticks;
}

void game::on_update() {
    // The controller owns the time scale: any other value is overwritten here.
    engine::game_clock& clock = world().clock();
    if (leftFreezeTick > 0) {
        // Counted in updates, since game time stands still at a scale of 0. After freeze(3), three
        // updates set the scale to 0 and the fourth sets it back to 1.
        leftFreezeTick -= 1;
        clock.time_scale = 0;
    } else {
        clock.time_scale = 1;
    }
}

// ---- the screens and the input controller ----

void game::showScreen(const std::string& path, bool open) const {
    const ui_manager* m = ui_manager::instance;
    if (!m || !m->is_active_and_enabled()) {
        engine::log_debug(std::string("ui_manager.") + (open ? "open" : "close") + " \"" + path +
                          "\": not in this scene");
        return;
    }
    ui_manager::control(path, open);
}

// A disabled controller counts as absent, so callers must be ready for nullptr.
playerControl* game::control() {
    playerControl* c = playerControl::instance;
    return c && c->is_active_and_enabled() ? c : nullptr;
}

void game::setAutoPlay(bool restoreChoice) const {
    playerControl* c = control();
    if (!c) {
        engine::log_debug(std::string("playerControl.useAuto = ") + (restoreChoice ? "autoChecked" : "false") +
                          ": not in this scene");
        return;
    }
    // Only useAuto changes. autoChecked keeps the player's choice through maps without auto play,
    // and the next farm map restores it.
    c->useAuto = restoreChoice && c->autoChecked;
}

void game::askTwoButtons(const std::string& text, const std::string& replyOp) {
    // Button 0 stays, button 1 goes to the town; the answer comes back to replyOp of this object.
    if (pop_message::instance)
        pop_message::instance->open(text, localStr::getStr("continue"), localStr::getStr("toLobby"), &object(),
                                    replyOp);
    else
        engine::log_debug("pop_message: not in this scene (" + text + ")");
}

// ---- maps ----

engine::game_object& game::makePlayerHero() {
    engine::game_object& o = util::makeHero({0, 0}, 1);
    // The hero gets no map as parent here, unlike the rivals of dungeon::makeHero, so it outlives
    // the map it stands on.
    playerHero = &o;
    o.set_name("hero-player");
    // Field sounds are heard from the camera's centre, or from this hero where no camera follows it
    // (sound_manager::listener).
    if (const engine::class_desc* farming = engine::class_registry::find("ai_heroFarming"))
        if (engine::component* brain = o.add_component(*farming)) brain->set_enabled(false);
    return o;
}

engine::game_object& game::loadMap(const std::string& code) {
    currentMapName = code;
    engine::game_object& m = world().instantiate("map/" + code, {0, 0, 0}, {0, 0, 0});
    // dungeon passes this object name back to moveMap as the code for its floor moves, so it must
    // stay equal to the template name.
    m.set_name(code);
    return m;
}

bool game::moveMap(const std::string& code, int _floor, int _entrance) {
    // Tested before the old map is touched, so a wrong code leaves the current map, its name and
    // the hero as they were.
    const engine::content_library* content = world().content();
    if (!content || !content->exists("map/" + code, ".json")) {
        engine::log_error("map/" + code + ".json: no such map template; staying on " +
                          (currentMapName.empty() ? std::string("no map") : currentMapName));
        return false;
    }
    if (engine::game_object* old = gbj_map.get()) {
        // Out of the world at once: its walls and floors must not push the hero placed on the new map during
        // the steps left before the end-of-frame destroy.
        old->set_active(false);
        old->destroy();
    }
    // Read before loadMap, which overwrites currentMapName. An empty name, as at the first start,
    // counts as the town.
    const bool fromTown = currentMapName.empty() || currentMapName == "lobby";
    engine::game_object& map = loadMap(code);
    gbj_map = &map;
    const bool lobby = code == "lobby";
    // A run begins only on leaving the town; moves between floors or dungeons continue the same
    // record.
    if (fromTown && !lobby) runRecord::start(world().clock().time, DataBase::gold());

    hero* h = playerHero ? playerHero->get_component<hero>() : nullptr;
    if (h) {
        const engine::vec2 at = util::findEntrance(map, _entrance);
        h->object().set_position({at.x, at.y, 0});
        if (lobby) h->setup(1);
    }
    dungeon* d = map.get_component<dungeon>();
    if (d)
        d->floor = _floor;
    else
        engine::log_error("map/" + code + ".json: the map has no dungeon component");

    // A map without a dungeon component counts as no farm, so auto play is off and its toggle
    // hidden.
    const bool farm = d && d->type == dungeon::en_type::farm;
    showScreen("basic/tg_auto", farm);
    setAutoPlay(farm);
    showScreen("basic/bt_exit", !lobby);

    if (lobby) {
        showScreen("basic/gameOver", false);
        if (h) h->reset(true, true);
        if (ads_manager::instance) ads_manager::instance->showInterstitialAd();
    } else {
        // Cleared on every arrival outside the lobby, so the count covers one floor and not the
        // whole run.
        reviveCount = 0;
    }
    return true;
}

void game::moveToLobby() {
    moveMap("lobby", 1, -1);
    // The result of the move is not looked at, so the popup closes even when the map could not be
    // loaded.
    if (pop_message::instance) pop_message::instance->close();
}

engine::routine game::co_startSetting() {
    // The step is read again each frame and is raised elsewhere. Until it reaches 2, the screen
    // for the present step is asked for every frame, so finishing the first screen brings up the
    // second.
    while (DataBase::startSettingStep() < 2) {
        if (DataBase::startSettingStep() == 0)
            showScreen("setChar", true);
        else if (DataBase::startSettingStep() == 1)
            showScreen("setName", true);
        co_await engine::next_frame();
    }
}

// ---- runs ----

void game::gameOver() {
    engine::log_debug("game over");
    showScreen("basic/gameOver", true);
}

void game::showReviveAd() {
    if (ads_manager::instance) {
        // Nothing is revived here; the ad manager receives this object and the op name through
        // which revive can be called.
        ads_manager::instance->showRewardAd(&object(), reviveOp);
        return;
    }
    engine::log_info("ads_manager: not in this scene (no revive by ad)");
    if (pop_message::instance) pop_message::instance->open(localStr::getStr("cantAd"));
}

void game::tryReviveWithDia() {
    // A balance equal to the price is enough and leaves 0.
    if (DataBase::dia() < reviveDiaPrice) {
        if (pop_message::instance) pop_message::instance->open(localStr::getStr("msg_noDia"));
        return;
    }
    DataBase::dia(DataBase::dia() - reviveDiaPrice);
    revive();
}

void game::revive() {
    // The ad op and the diamond payment both lead here, so the count includes both kinds of
    // revival.
    reviveCount += 1;
    showScreen("basic/gameOver", false);
    if (hero* h = playerHero ? playerHero->get_component<hero>() : nullptr) h->revive();
}

void game::reset() {
    moveMap("lobby", 1, -1);
    // Runs whether or not the move worked, so the hero goes back to level 1 even if the lobby
    // could not be loaded.
    if (hero* h = playerHero ? playerHero->get_component<hero>() : nullptr) {
        h->setLv(1);
        h->reset(true, true);
    }
}

void game::arenaVictory() {
    if (playerControl* c = control()) c->stopAll();
    // Raising the step first does not change the payment below: rewardCount was fixed when the map
    // was created, from the step that held then.
    DataBase::arenaStep(DataBase::arenaStep() + 1);
    const int reward = dungeon::instance ? dungeon::instance->rewardCount : 0;
    // The inner Param builds the amount, such as x50 after the sprite for a reward of 50, and the
    // outer one puts it into the translated sentence.
    const std::string text =
        localStr::getStr("msg_arenaVictory") + "\n" +
        verse::Param(localStr::getStr("msg_arenaVictoryReward"), verse::Param("<sprite name=dia>x{0}", reward));
    askTwoButtons(text, arenaVictoryReplyOp);
    // Paid at once, whichever button the player then chooses.
    DataBase::dia(DataBase::dia() + reward);
    ui_log::write(verse::Param("<sprite name=dia> x{0}", reward), {1, 0, 1, 1});
}

void game::OnArenaVictoryBt(int n) {
    if (n == 1) moveToLobby();
}

void game::openExitToLobbyPopup() { askTwoButtons(localStr::getStr("msg_wantExit"), exitReplyOp); }

void game::OnOpenExitToLobbyPopup(int n) {
    if (n == 1) moveToLobby();
}

// ---- level tables ----

void game::buildLvTables() {
    // Level n sits at index n - 1, so readers must subtract 1 from the level; the table covers
    // levels 1 to 20.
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
        // Here the exponent is the index itself, so both lists start at 1. The first doubles with
        // each entry; the second grows by 26%, which doubles it about every three entries, as 1.26
        // cubed is roughly 2.0004.
        local_LvStatData.push_back(std::pow(2.0f, static_cast<float>(p)));
        local_LvGoldData.push_back(std::pow(1.26f, static_cast<float>(p)));
    }
}

const game& game::live() {
    // A read made too early stops with an exception instead of yielding an empty table.
    if (!instance) throw std::logic_error("the level tables are read before the game controller exists");
    return *instance;
}

// The references point into the controller's own vectors, so they must not be kept after it is
// gone.
const std::vector<kolva::scaleLvData>& game::scaleLvData() { return live().local_scaleLvData; }
const std::vector<float>& game::LvStatData() { return live().local_LvStatData; }
const std::vector<float>& game::LvGoldData() { return live().local_LvGoldData; }

namespace {
// Level 1 gives exponent 0 and so exactly 1, which makes each factor below the value at level 1.
float power(float base, int lv) { return std::pow(base, static_cast<float>(lv - 1)); }
} // namespace

float game::calHpScale(int lv) { return power(1.7f, lv); }
float game::calHpRegenScale(int lv) { return power(1.35f, lv); }
// Level 3 gives 50 × 9 = 450. This grows faster than calXpGet, so their ratio rises by a fifth per
// level: 20 at level 1, 24 at level 2.
float game::calXp(int lv) { return 50 * power(3.0f, lv); }
float game::calXpGet(int lv) { return 2.5f * power(2.5f, lv); }
float game::calScale(int lv) { return power(1.2f, lv); }
// Grows more slowly than calHpScale: at level 8 damage is about 13.5 times its level 1 value and
// health about 41 times.
float game::calDmgScale(int lv) { return power(1.45f, lv); }

} // namespace kolva
