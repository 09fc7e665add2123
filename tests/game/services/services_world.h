#pragma once
// A scene for the ad and offerwall services over the shipped content: fresh stores, a wall clock and a
// network that the test sets, the localisation table and the message pop-up. Frames run by hand, a 60th of
// a second of real time each.
#include <memory>
#include <string>
#include <vector>

#include "engine/device/network.h"
#include "engine/device/wall_clock.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "game/data/storage.h"
#include "game/game_classes.h"
#include "game/local/localStr.h"
#include "game/services/ad_provider.h"
#include "game/ui/pop_message.h"
#include "support/scratch_save.h"
#include "support/test_support.h"

namespace services_test {

// 26 December 2026, 12:00:00 UTC.
inline const engine::ticks noon = engine::ticks_of_utc(2026, 12, 26, 12, 0, 0);

class world {
public:
    world() {
        kolva::register_game_classes();
        previousClock_ = engine::wall_clock::attach(&clock);
        previousNet_ = engine::network_reachability::attach(&net);
        content_ = std::make_unique<engine::content_library>(KOLVA_CONTENT);
        scene_ = std::make_unique<engine::scene>(content_.get());
        auto& lang = scene_->create("localStr").add_component<kolva::localStr>();
        lang.filePath = "local/localStr";
        popup = &scene_->create("popMessage").add_component<kolva::pop_message>();
    }
    ~world() {
        scene_.reset();
        engine::wall_clock::attach(previousClock_);
        engine::network_reachability::attach(previousNet_);
    }
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    engine::scene& scene() { return *scene_; }
    engine::kv_store& prefs() { return kolva::storage::prefs(); }
    void frame() { scene_->advance(1.0 / 60); }
    void run(double seconds) {
        for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) frame();
    }

    engine::fake_wall_clock clock{noon};
    engine::fake_network net;
    kolva::pop_message* popup = nullptr;

private:
    kolva_test::scratch_save save_;
    const engine::wall_clock* previousClock_ = nullptr;
    const engine::network_reachability* previousNet_ = nullptr;
    std::unique_ptr<engine::content_library> content_;
    std::unique_ptr<engine::scene> scene_;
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
