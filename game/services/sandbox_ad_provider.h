#pragma once
// The desktop's ad service: ads made up by the game itself. A load takes settings.loadSeconds of real time
// (and fails, with error code 204 "no fill", when the settings or the command line say so, or -1009 when the
// network cannot be reached). Showing puts the full-frame test overlay "ui/testAd" over everything, holds
// the game's time and sound while it is up (as a window in the background does), counts down, and for a
// rewarded ad reports the reward only when the countdown ends; the player closes it with its button or the
// back key at any time.
#include <array>

#include "engine/scene/object_ref.h"
#include "game/services/ad_provider.h"
#include "game/services/service_settings.h"

namespace kolva {

class sandbox_ad_provider : public ad_provider {
public:
    static constexpr int error_no_fill = 204;
    static constexpr int error_offline = -1009;
    static constexpr const char* overlay_template = "ui/testAd";

    explicit sandbox_ad_provider(const ad_settings& settings) : settings_(settings) {}
    ~sandbox_ad_provider() override;

    const char* name() const override { return "sandbox"; }
    void setSdkKey(const std::string& key) override { keySet_ = !key.empty(); }
    void setUserId(const std::string& id) override { userSet_ = !id.empty(); }
    void initialize(ad_listener& listener) override;
    void load(ad_kind kind) override;
    bool isReady(ad_kind kind) const override { return slot(kind).ready; }
    void show(ad_kind kind) override;
    bool isShowing() const override { return showing_; }
    void update(engine::scene& s, double real_dt) override;

    // Seconds left on the ad on screen (tests and the overlay).
    double secondsLeft() const { return left_; }

private:
    struct kind_slot {
        bool loading = false;
        double loadLeft = 0;
        bool ready = false;
    };
    kind_slot& slot(ad_kind k) { return slots_[static_cast<int>(k)]; }
    const kind_slot& slot(ad_kind k) const { return slots_[static_cast<int>(k)]; }
    void open(engine::scene& s);
    void finish(engine::scene& s);
    void hold(engine::scene& s, bool on);

    ad_settings settings_;
    ad_listener* listener_ = nullptr;
    bool initPending_ = false;
    bool keySet_ = false, userSet_ = false;
    std::array<kind_slot, 2> slots_{};
    // The ad on screen.
    bool showRequested_ = false;
    bool displayFailPending_ = false;
    ad_kind showKind_ = ad_kind::interstitial;
    ad_kind failKind_ = ad_kind::interstitial;
    bool hadOverlay_ = false;
    bool showing_ = false;
    bool rewarded_ = false;
    double left_ = 0;
    engine::object_ref overlay_;
    engine::scene* held_ = nullptr; // the scene whose time and sound this ad holds
};

} // namespace kolva
