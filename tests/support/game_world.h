#pragma once
// The game's world for the tests: a fresh save, a content folder, and a scene built with the game's own
// classes as the game builds it, with only the pieces a test asks for. Every test world is one of these with
// its options; the statics the pieces set (the player's hero, the freeze, the sound output, the camera's
// shake) are put back when it goes. Time moves only through frame() and run().
//
//   kolva_test::game_world w(kolva_test::options([](auto& o) { o.database = true; }));
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/ai/nick_manager.h"
#include "game/core/hero.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/inven.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/flow/heroCam.h"
#include "game/flow/playerControl.h"
#include "game/game_classes.h"
#include "game/local/localStr.h"
#include "game/ui/pop_message.h"
#include "support/scratch_save.h"
#include "support/test_support.h"

namespace kolva_test {

struct world_options {
    std::filesystem::path content = KOLVA_CONTENT;
    // A folder of maps in place of the content's "map" folder; empty: the content's own.
    std::filesystem::path maps;
    std::uint64_t seed = 11;
    // The file layer the save's stores open through (a layer of faults); empty: the system's own.
    std::string storeLayer;
    // The localisation table, in English unless the game is to choose as on a first run.
    bool language = false;
    bool english = true;
    // The shipped screen tree ("ui/ui"), or screens the test builds itself, before the controller.
    bool shippedScreens = false;
    std::function<void(engine::scene&)> screens;
    // The game controller and the field toolbox; the controller moves to the town on the first frame when
    // it plays on start.
    bool controller = true;
    bool playOnStart = false;
    // The database (with the arena steps' labels).
    bool database = false;
    // The inventory.
    bool inventory = false;
    // The message pop-up.
    bool popup = false;
    // The input controller.
    bool input = false;
    // The rivals' nicknames.
    bool nicknames = false;
};

// The options with what `set` changes in them.
template <class F> world_options options(F&& set) {
    world_options o;
    set(o);
    return o;
}

class game_world {
public:
    explicit game_world(world_options o = {}) : game_world(std::move(o), [] {}) {}
    // `prepare` runs before the scene is built: it may write saved values (a returning player).
    template <class F>
    game_world(world_options o, F&& prepare) : options_(std::move(o)), save_(options_.storeLayer) {
        static const bool registered = (kolva::register_game_classes(), true);
        (void)registered;
        engine::shared_random().reseed(options_.seed);
        kolva::game::killCount = 0;
        kolva::game::leftFreezeTick = 0;
        kolva::heroCam::resetShake();
        content_ = std::make_unique<engine::content_library>(contentRoot());
        prepare();
        build();
        kolva::util::soundOutput = [this](const std::string& name) { sounds.push_back(name); };
    }
    ~game_world() { close(); }
    game_world(const game_world&) = delete;
    game_world& operator=(const game_world&) = delete;

    engine::scene& scene() { return *scene_; }
    const engine::scene& scene() const { return *scene_; }
    const engine::content_library& content() const { return *content_; }
    scratch_save& save() { return save_; }
    const scratch_save& save() const { return save_; }
    kolva::game& controller() { return *controller_; }
    kolva::DataBase& db() { return *db_; }
    kolva::playerControl& input() { return *input_; }
    kolva::pop_message& popup() { return *popup_; }
    kolva::hero* player() const {
        return kolva::game::playerHero ? kolva::game::playerHero->get_component<kolva::hero>() : nullptr;
    }

    // One frame of dt seconds.
    void frame(double dt = 0.02) { scene_->advance(dt); }
    // Frames of dt seconds until the given game seconds have passed (time scale 1).
    void run(double seconds, double dt = 0.02) {
        for (double t = 0; t + 1e-9 < seconds; t += dt) frame(dt);
    }
    // Closes the scene and the save, then opens both again on the same folder, as a new run would.
    void restart() {
        close();
        save_.reopen();
        build();
        kolva::util::soundOutput = [this](const std::string& name) { sounds.push_back(name); };
    }

    // The names of the sounds played, in order.
    std::vector<std::string> sounds;
    int count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds) n += s == sound;
        return n;
    }

private:
    std::filesystem::path contentRoot() {
        if (options_.maps.empty()) return options_.content;
        // The content with the test maps as its map folder.
        const std::filesystem::path root = content_dir_.path() + "/content";
        std::filesystem::create_directory(root);
        for (const auto& e : std::filesystem::directory_iterator(options_.content))
            if (e.path().filename() != "map")
                std::filesystem::create_symlink(e.path(), root / e.path().filename());
        std::filesystem::create_directory_symlink(options_.maps, root / "map");
        return root;
    }

    void build() {
        scene_ = std::make_unique<engine::scene>(content_.get());
        auto& s = *scene_;
        if (options_.language) {
            if (options_.english) kolva::localStr::systemLanguage = "en_US.UTF-8";
            auto& local = s.create("localStr");
            local.set_active(false);
            local.add_component<kolva::localStr>().filePath = "local/localStr";
            local.set_active(true);
            if (options_.english) kolva::localStr::selectLanguage(1);
        }
        if (options_.shippedScreens) s.instantiate("ui/ui");
        if (options_.screens) options_.screens(s);
        if (options_.nicknames) s.create("nick").add_component<kolva::nick_manager>();
        auto& g = s.create("game");
        g.set_active(false);
        if (options_.controller) {
            controller_ = &g.add_component<kolva::game>();
            controller_->playOnStart = options_.playOnStart;
            g.add_component<kolva::util>();
        }
        if (options_.database) {
            db_ = &g.add_component<kolva::DataBase>();
            for (int i = 1; i <= kolva::DataBase::maxArenaStep; ++i)
                db_->ar_arenaStepLabel.push_back("arenaStep" + std::to_string(i));
        }
        if (options_.inventory) g.add_component<kolva::inven>();
        if (options_.popup) popup_ = &g.add_component<kolva::pop_message>();
        if (options_.input) input_ = &g.add_component<kolva::playerControl>();
        g.set_active(true);
    }

    void close() {
        kolva::util::soundOutput = nullptr;
        kolva::game::playerHero.reset();
        kolva::game::leftFreezeTick = 0;
        kolva::heroCam::resetShake();
        scene_.reset();
        controller_ = nullptr;
        db_ = nullptr;
        input_ = nullptr;
        popup_ = nullptr;
    }

    world_options options_;
    scratch_save save_;
    temp_dir content_dir_; // the content with test maps, when the world has them
    std::unique_ptr<engine::content_library> content_;
    std::unique_ptr<engine::scene> scene_;
    kolva::game* controller_ = nullptr;
    kolva::DataBase* db_ = nullptr;
    kolva::playerControl* input_ = nullptr;
    kolva::pop_message* popup_ = nullptr;
};

} // namespace kolva_test
