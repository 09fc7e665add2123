#pragma once
// The seam between the ad manager and an ad service: what the game asks of one (set the key and the user,
// initialise, load, ask whether an ad is ready, show) and the events it reports back from update().
#include <memory>
#include <string>

#include "engine/scene/describe.h"
#include "game/services/service_provider.h"

namespace kolva {

enum class ad_kind { interstitial = 0, rewarded = 1 };
KOLVA_NAMESPACE_ENUM_NAMES(ad_kind, {"interstitial", ad_kind::interstitial}, {"rewarded", ad_kind::rewarded})

// What a provider reports.
class ad_listener {
public:
    virtual ~ad_listener() = default;
    virtual void onInitialized() = 0;
    virtual void onAdLoaded(ad_kind kind) = 0;
    virtual void onAdLoadFailed(ad_kind kind, int errorCode) = 0;
    virtual void onAdDisplayFailed(ad_kind kind) = 0;
    virtual void onAdDisplayed(ad_kind kind) = 0;
    virtual void onAdHidden(ad_kind kind) = 0;
    // The rewarded ad has been watched far enough to earn its reward (label and amount are the service's).
    virtual void onAdReward(const std::string& label, int amount) = 0;
};

class ad_provider : public service_provider {
public:
    virtual void setSdkKey(const std::string& key) = 0;
    virtual void setUserId(const std::string& id) = 0;
    // Starts the service; onInitialized follows.
    virtual void initialize(ad_listener& listener) = 0;
    // Requests one ad of the kind; onAdLoaded or onAdLoadFailed follows.
    virtual void load(ad_kind kind) = 0;
    virtual bool isReady(ad_kind kind) const = 0;
    // Shows the loaded ad over the game (onAdDisplayed, then onAdHidden when it is closed), or reports
    // onAdDisplayFailed.
    virtual void show(ad_kind kind) = 0;
};

// A provider that never loads anything: every load fails, nothing is ever ready (no network, or no ads).
class offline_ad_provider : public ad_provider {
public:
    const char* name() const override { return "offline"; }
    void setSdkKey(const std::string&) override {}
    void setUserId(const std::string&) override {}
    void initialize(ad_listener& listener) override { listener_ = &listener; }
    void load(ad_kind) override {}
    bool isReady(ad_kind) const override { return false; }
    void show(ad_kind kind) override {
        pendingDisplayFail_ = kind;
        hasPending_ = true;
    }
    bool isShowing() const override { return false; }
    void update(engine::scene&, double) override {
        if (!listener_) return;
        if (!initialised_) {
            initialised_ = true;
            listener_->onInitialized();
        }
        if (hasPending_) {
            hasPending_ = false;
            listener_->onAdDisplayFailed(pendingDisplayFail_);
        }
    }

private:
    ad_listener* listener_ = nullptr;
    bool initialised_ = false;
    bool hasPending_ = false;
    ad_kind pendingDisplayFail_ = ad_kind::interstitial;
};

} // namespace kolva
