#pragma once
// The ad manager: one live instance for the whole run of the game (a copy brought by a reloaded scene
// destroys itself). It owns the ad service (the provider named in "settings/ads"), keeps one ad of each kind
// loaded, retries failed loads after 2, 4, 8 ... seconds (at most 64 s apart), shows an interstitial at most
// once a minute when the player arrives in the town, and delivers a rewarded ad's reward to the object and
// operation that asked for it.
//
// Interstitials are never shown to a player who bought "noads" (the preference "noAds" is 1), and never on
// the first arrival in the town after the game starts, so a player is not met by an ad before playing.
#include <memory>
#include <string>

#include "engine/core/current.h"
#include "engine/device/wall_clock.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "game/services/ad_provider.h"

namespace kolva {

class ads_manager : public engine::component, public ad_listener {
    KOLVA_COMPONENT(ads_manager)

public:
    static constexpr engine::ticks genTime = engine::ticks_per_minute; // least time between two interstitials
    static constexpr int maxRetryDelay = 64;                           // seconds, the longest wait between loads
    static constexpr const char* key_lastTime = "ads_lastTime";
    static constexpr const char* key_noAds = "noAds";

    // Settings (from "settings/ads" when the manager is created; never logged).
    std::string sdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    // Consecutive failed loads of each kind.
    int retryAttempt_i = 0;
    int retryAttempt_r = 0;
    // Who receives the current rewarded ad's reward, and the operation that receives it.
    engine::object_ref rewardGbj;
    std::string rewardSendMsg;

    static engine::current<ads_manager> instance; // the live manager, cleared when it goes

    ~ads_manager() override;
    // A second copy destroys itself; the first becomes instance, survives scene loads, reads the settings,
    // makes its provider (unless one was given) and initialises it with the key and the install's id.
    void on_create() override;
    void on_destroy() override;
    // The provider's work and events, and the retries that are due (real time).
    void on_update() override;

    // Called on each arrival in the town.
    void showInterstitialAd();
    // lastTime = now (a language change, so no interstitial follows it at once).
    void setInterstitialLastTimeToNow();
    // A rewarded ad whose reward invokes _rewardSendMsg on _rewardGbj; "cantAd" when none is ready. The
    // operation must be one the object's components describe (anything else is a programming error, logged,
    // and no ad is shown).
    void showRewardAd(engine::object_ref _rewardGbj, const std::string& _rewardSendMsg);
    bool rewardAdIsReady() const;
    bool isShowingAd() const { return provider_ && provider_->isShowing(); }
    void LoadInterstitial();
    void LoadRewardedAd();

    // When the last interstitial closed (see the preference "ads_lastTime").
    static engine::ticks lastTime();
    static engine::ticks flowTime() { return engine::wall_clock::current().now() - lastTime(); }
    static engine::ticks leftTime() { return genTime - flowTime() + engine::ticks_per_second; }
    static bool noAds();
    // The wait before the next load after n consecutive failures: 2^n seconds, at most 64.
    static int retryDelay(int failures);

    // Uses this provider instead of the settings' (tests); before the component is created.
    void useProvider(std::unique_ptr<ad_provider> p) { provider_ = std::move(p); }
    ad_provider* provider() const { return provider_.get(); }
    // Seconds of real time until the scheduled retry of a kind, or −1 when none is scheduled.
    double retryIn(ad_kind kind) const;
    bool firstArrivalDone() const { return arrivedInTown_; }

    // ad_listener
    void onInitialized() override;
    void onAdLoaded(ad_kind kind) override;
    void onAdLoadFailed(ad_kind kind, int errorCode) override;
    void onAdDisplayFailed(ad_kind kind) override;
    void onAdDisplayed(ad_kind kind) override;
    void onAdHidden(ad_kind kind) override;
    void onAdReward(const std::string& label, int amount) override;

private:
    void load(ad_kind kind);
    int& attempts(ad_kind kind) { return kind == ad_kind::interstitial ? retryAttempt_i : retryAttempt_r; }
    double& retryAt(ad_kind kind) { return kind == ad_kind::interstitial ? retryAt_i_ : retryAt_r_; }

    std::unique_ptr<ad_provider> provider_;
    bool duplicate_ = false;
    bool initialised_ = false;
    bool arrivedInTown_ = false;
    double retryAt_i_ = -1, retryAt_r_ = -1; // real time of the scheduled retry, −1 for none
};

} // namespace kolva
