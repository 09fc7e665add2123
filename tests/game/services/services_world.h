#pragma once
// The game's world for the ad and offerwall services over the shipped content: a wall clock and a network
// that the test sets, the localisation table and the message pop-up. Frames run by hand, a 60th of a second
// of real time each.
#include <string>
#include <vector>

#include "engine/device/network.h"
#include "engine/device/wall_clock.h"
#include "game/data/storage.h"
#include "game/services/ad_provider.h"
#include "game/ui/pop_message.h"
#include "support/game_world.h"

namespace services_test {

// 26 December 2026, 12:00:00 UTC.
inline const engine::ticks noon = engine::ticks_of_utc(2026, 12, 26, 12, 0, 0);

// The clock and the network the test sets, attached before the world is built and put back after it goes.
struct device_fakes {
    device_fakes()
        : previousClock(engine::wall_clock::attach(&clock)),
          previousNet(engine::network_reachability::attach(&net)) {}
    ~device_fakes() {
        engine::wall_clock::attach(previousClock);
        engine::network_reachability::attach(previousNet);
    }
    device_fakes(const device_fakes&) = delete;
    device_fakes& operator=(const device_fakes&) = delete;

    engine::fake_wall_clock clock{noon};
    engine::fake_network net;
    const engine::wall_clock* previousClock;
    const engine::network_reachability* previousNet;
};

class world : public device_fakes, public kolva_test::game_world {
public:
    world()
        : game_world(kolva_test::options([](kolva_test::world_options& o) {
              o.language = o.popup = true;
              o.english = o.controller = false;
          })),
          popup(&game_world::popup()) {}

    engine::kv_store& prefs() { return kolva::storage::prefs(); }
    void frame() { game_world::frame(1.0 / 60); }
    void run(double seconds) {
        for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) frame();
    }

    kolva::pop_message* popup = nullptr;
};

// An ad service the test drives: it records loads and shows, and reports only what the test tells it to.
class scripted_ads : public kolva::ad_provider {
public:
    struct load_call {
        kolva::ad_kind kind;
        double at; // the scene's real time
    };
    explicit scripted_ads(const engine::scene& s) : scene_(s) {}
    const char* name() const override { return "scripted"; }
    void setSdkKey(const std::string& k) override { key = k; }
    void setUserId(const std::string& id) override { user = id; }
    void initialize(kolva::ad_listener& l) override { listener = &l; }
    void load(kolva::ad_kind k) override { loads.push_back({k, scene_.clock().real_time}); }
    bool isReady(kolva::ad_kind k) const override { return ready[static_cast<int>(k)]; }
    void show(kolva::ad_kind k) override {
        shows.push_back(k);
        ready[static_cast<int>(k)] = false;
        showing = true;
    }
    bool isShowing() const override { return showing; }
    void update(engine::scene&, double) override {}

    std::vector<load_call> loads;
    std::vector<kolva::ad_kind> shows;
    bool ready[2] = {false, false};
    bool showing = false;
    std::string key, user;
    kolva::ad_listener* listener = nullptr;

private:
    const engine::scene& scene_;
};

} // namespace services_test
