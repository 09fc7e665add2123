#pragma once
// The game's world over the shipped content with the test maps of fixtures/world in place of the map folder.
// The real screen manager holds placeholder screens that record when they are shown and hidden; the real input
// controller reads no input. Time runs by hand, one 60th of a second a frame.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "game/core/hero.h"
#include "game/flow/dungeon.h"
#include "game/flow/playerControl.h"
#include "game/ui/ui_manager.h"
#include "support/game_world.h"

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

// Held before the world, so the placeholders can write into it while the world is built.
struct screens_holder {
    screens screens_;
};

class world : private screens_holder, public kolva_test::game_world {
public:
    // Before the first frame, `prepare` may write saved values (a returning player).
    template <class F>
    explicit world(F&& prepare)
        : game_world(kolva_test::options([this](kolva_test::world_options& o) {
                         o.maps = std::filesystem::path(KOLVA_FIXTURES) / "world" / "map";
                         o.seed = 7;
                         o.language = true;
                         o.english = false;
                         o.screens = [this](engine::scene& s) { placeholders(s); };
                         o.playOnStart = o.database = o.inventory = o.popup = o.input = o.nicknames = true;
                     }),
                     std::forward<F>(prepare)) {}
    world() : world([] {}) {}

    screens& ui() { return screens_; }
    kolva::playerControl& control() { return input(); }
    kolva::dungeon& map() const { return *kolva::dungeon::instance; }
    void frame() { game_world::frame(1.0 / 60); }
    // A finger at a point of the reference frame.
    void pointer(engine::pointer_action a, engine::vec2 at) {
        engine::window_events e;
        e.pointer.push_back({a, at, a == engine::pointer_action::move ? 0 : 1});
        scene().input().push(e);
    }
    // Frames for the given game seconds (time scale 1).
    void run(double seconds) {
        const long n = std::lround(seconds * 60);
        for (long i = 0; i < n; ++i) frame();
    }
    // Moves to a map and runs its first frame.
    void go(const std::string& code, int floor, int entrance) {
        controller().moveMap(code, floor, entrance);
        frame();
    }

private:
    // The real screen manager with placeholder screens below it.
    void placeholders(engine::scene& s) {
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
    }
};

} // namespace world_test
