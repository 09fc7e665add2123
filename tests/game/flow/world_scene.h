#pragma once
// A game scene as the game builds it, over the shipped content with the test maps of fixtures/world in place of
// the map folder, and fresh stores. The screens and the input controller are stand-ins that record what the
// controller asks of them by name. Time runs by hand, one 60th of a second a frame.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "game/ai/nick_manager.h"
#include "game/core/hero.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/inven.h"
#include "game/data/storage.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/game_classes.h"
#include "game/local/localStr.h"
#include "game/ui/pop_message.h"
#include "support/scratch_save.h"
#include "support/test_support.h"

namespace world_test {

// Records "open setChar", "close basic/gameOver", ... in the order asked.
class fake_ui : public engine::component {
public:
    static const engine::class_desc& static_desc() {
        static const engine::class_desc d = engine::describe<fake_ui>("ui_manager")
                                                .base<engine::component>()
                                                .op("open", &fake_ui::open)
                                                .op("close", &fake_ui::close)
                                                .done();
        return d;
    }
    const engine::class_desc& desc() const override { return static_desc(); }
    void open(std::string path) { calls.push_back("open " + path); }
    void close(std::string path) { calls.push_back("close " + path); }
    bool asked(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
    // The last open or close of that path: true when it was an open.
    bool shown(const std::string& path) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (*it == "open " + path) return true;
            if (*it == "close " + path) return false;
        }
        return false;
    }
    std::vector<std::string> calls;
};

class fake_control : public engine::component {
public:
    static const engine::class_desc& static_desc() {
        static const engine::class_desc d = engine::describe<fake_control>("playerControl")
                                                .base<engine::component>()
                                                .field("useAuto", &fake_control::useAuto)
                                                .field("autoChecked", &fake_control::autoChecked)
                                                .op("stopAll", &fake_control::stopAll)
                                                .done();
        return d;
    }
    const engine::class_desc& desc() const override { return static_desc(); }
    void stopAll() { ++stops; }
    bool useAuto = false;
    bool autoChecked = false;
    int stops = 0;
};

class world {
public:
    // Before the first frame, `prepare` may write saved values (a returning player).
    template <class F> explicit world(F&& prepare) { open(prepare); }
    world() : world([] {}) {}
    ~world() { scene_.reset(); }
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    engine::scene& scene() { return *scene_; }
    kolva::game& controller() { return *game_; }
    fake_ui& ui() { return *ui_; }
    fake_control& control() { return *control_; }
    kolva::hero* player() const {
        return kolva::game::playerHero ? kolva::game::playerHero->get_component<kolva::hero>() : nullptr;
    }
    kolva::dungeon& map() const { return *kolva::dungeon::instance; }
    void frame() { scene_->advance(1.0 / 60); }
    // Frames for the given game seconds (time scale 1).
    void run(double seconds) {
        const long n = std::lround(seconds * 60);
        for (long i = 0; i < n; ++i) frame();
    }
    // Moves to a map and runs its first frame.
    void go(const std::string& code, int floor, int entrance) {
        game_->moveMap(code, floor, entrance);
        frame();
    }

private:
    template <class F> void open(F& prepare) {
        kolva::register_game_classes();
        engine::shared_random().reseed(7);
        // The shipped content, with the test maps as its map folder.
        const std::filesystem::path root = dir_.path() + "/content";
        std::filesystem::create_directory(root);
        for (const auto& e : std::filesystem::directory_iterator(KOLVA_CONTENT))
            if (e.path().filename() != "map") std::filesystem::create_symlink(e.path(), root / e.path().filename());
        std::filesystem::create_directory_symlink(std::filesystem::path(KOLVA_FIXTURES) / "world" / "map", root / "map");
        content_ = std::make_unique<engine::content_library>(root);
        prepare();

        scene_ = std::make_unique<engine::scene>(content_.get());
        auto& s = *scene_;
        ui_ = &s.create("ui").add_component<fake_ui>();
        control_ = &s.create("control").add_component<fake_control>();
        auto& lang = s.create("localStr");
        auto& table = lang.add_component<kolva::localStr>();
        table.filePath = "local/localStr";
        s.create("nick").add_component<kolva::nick_manager>();
        auto& o = s.create("game");
        game_ = &o.add_component<kolva::game>();
        game_->playOnStart = true;
        o.add_component<kolva::util>();
        auto& db = o.add_component<kolva::DataBase>();
        for (int i = 1; i <= kolva::DataBase::maxArenaStep; ++i)
            db.ar_arenaStepLabel.push_back("arenaStep" + std::to_string(i));
        o.add_component<kolva::inven>();
        o.add_component<kolva::pop_message>();
    }

    kolva_test::scratch_save save_;
    kolva_test::temp_dir dir_; // the content folder
    std::unique_ptr<engine::content_library> content_;
    std::unique_ptr<engine::scene> scene_;
    kolva::game* game_ = nullptr;
    fake_ui* ui_ = nullptr;
    fake_control* control_ = nullptr;
};

} // namespace world_test
