#pragma once
// The desktop's offerwall: it connects after settings.connectSeconds, and a placement named in the settings
// has its content ready the given seconds after it is requested. Showing it puts the test overlay over the
// game (time and sound held) with the placement's name until the player closes it.
#include <string>
#include <vector>

#include "engine/scene/object_ref.h"
#include "game/services/offerwall_provider.h"
#include "game/services/service_settings.h"

namespace kolva {

class sandbox_offerwall_provider : public offerwall_provider {
public:
    explicit sandbox_offerwall_provider(const offerwall_settings& settings) : settings_(settings) {}
    ~sandbox_offerwall_provider() override;

    const char* name() const override { return "sandbox"; }
    void start(offerwall_listener& listener) override;
    int createPlacement(const std::string& placementName) override;
    void requestContent(int placement) override;
    bool isContentReady(int placement) const override;
    void showContent(int placement) override;
    bool isShowing() const override { return showing_ >= 0; }
    void update(engine::scene& s, double real_dt) override;

    // Closes the placement on screen as its close button does (tests without an overlay).
    void dismiss() { dismissAsked_ = true; }

private:
    struct placement {
        std::string name;
        bool requested = false;
        double left = -1; // seconds until ready, −1 when it has no content
        bool ready = false;
    };
    void hold(engine::scene& s, bool on);

    offerwall_settings settings_;
    offerwall_listener* listener_ = nullptr;
    double connectLeft_ = -1;
    std::vector<placement> placements_;
    int showRequested_ = -1;
    int showing_ = -1;
    bool dismissAsked_ = false;
    engine::object_ref overlay_;
    bool hadOverlay_ = false;
    engine::scene* held_ = nullptr;
};

} // namespace kolva
