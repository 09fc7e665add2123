#pragma once
// A game scene as the game builds it, over the shipped content with the test maps of fixtures/world in place of
// the map folder, and fresh stores. The real screen manager holds placeholder screens that record when they are
// shown and hidden; the real input controller reads no input. Time runs by hand, one 60th of a second a frame.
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
#include "game/flow/playerControl.h"
#include "game/game_classes.h"
#include "game/local/localStr.h"
#include "game/ui/pop_message.h"
#include "game/ui/ui_manager.h"
#include "support/scratch_save.h"
#include "support/test_support.h"

namespace world_test {

// One placeholder screen below the real screen manager: records "open setChar", "close basic/gameOver", ...
// in the order the screens were shown and hidden.
class screen_log : public engine::component {
public:
    static const engine::class_desc& static_desc() {
        static const engine::class_desc d =
            engine::describe<screen_log>("world_test_screen").base<engine::component>().done();
        return d;
    }
    const engine::class_desc& desc() const override { return static_desc(); }
    void on_enable() override { calls->push_back("open " + path); }
    void on_disable() override { calls->push_back("close " + path); }
    std::string path;
    std::vector<std::string>* calls = nullptr;
};

// The screens the game controller opens and closes, as placeholders below a real ui_manager.
class screens {
public:
    bool asked(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
    bool shown(const std::string& path) const { return kolva::ui_manager::isOpen(path); }
    std::vector<std::string> calls;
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
    screens& ui() { return screens_; }
    kolva::playerControl& control() { return *control_; }
    kolva::hero* player() const {
        return kolva::game::playerHero ? kolva::game::playerHero->get_component<kolva::hero>() : nullptr;
    }
    kolva::dungeon& map() const { return *kolva::dungeon::instance; }
    void frame() { scene_->advance(1.0 / 60); }
    // A finger at a point of the reference frame.
    void pointer(engine::pointer_action a, engine::vec2 at) {
        engine::window_events e;
        e.pointer.push_back({a, at, a == engine::pointer_action::move ? 0 : 1});
        scene_->input().push(e);
    }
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
            if (e.path().filename() != "map")
                std::filesystem::create_symlink(e.path(), root / e.path().filename());
        std::filesystem::create_directory_symlink(std::filesystem::path(KOLVA_FIXTURES) / "world" / "map",
                                                  root / "map");
        content_ = std::make_unique<engine::content_library>(root);
        prepare();

        scene_ = std::make_unique<engine::scene>(content_.get());
        auto& s = *scene_;
        engine::game_object& box = s.create("ui");
        box.add_component<kolva::ui_manager>();
        engine::game_object& basic = s.create("basic", &box);
        for (const char* path :
             {"setChar", "setName", "option", "basic/gameOver", "basic/tg_auto", "basic/bt_exit"}) {
            const std::string p = path;
            const auto slash = p.find('/');
            engine::game_object& screen =
                slash == std::string::npos ? s.create(p, &box) : s.create(p.substr(slash + 1), &basic);
            screen.set_active(false);
            auto& log = screen.add_component<screen_log>();
            log.path = p;
            log.calls = &screens_.calls;
        }
        control_ = &s.create("control").add_component<kolva::playerControl>();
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
    screens screens_;
    kolva::playerControl* control_ = nullptr;
};

} // namespace world_test
