/*
 * Keeps ads loaded and decides when one may be shown, leaving the ads themselves to an
 * ad_provider. After on_create has started the provider, on_update drives it every frame, and its
 * events come back through the ad_listener methods: initialisation requests the first loads, a
 * failed load schedules a retry for on_update, and a closed ad requests its successor. The time of
 * the last interstitial is kept in the preferences, so the interval between two holds across
 * restarts.
 */
#include "game/services/ads_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/device/install_id.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/data/storage.h"
#include "game/local/localStr.h"
#include "game/services/offerwall_manager.h"
#include "game/services/sandbox_ad_provider.h"
#include "game/services/service_settings.h"
#include "game/ui/pop_message.h"

namespace kolva {

engine::current<ads_manager> ads_manager::instance;

const engine::class_desc& ads_manager::static_desc() {
    static const engine::class_desc d =
        engine::describe<ads_manager>("ads_manager")
            .base<engine::component>()
            .op("showInterstitialAd", &ads_manager::showInterstitialAd)
            .op("setInterstitialLastTimeToNow", &ads_manager::setInterstitialLastTimeToNow)
            .op("LoadInterstitial", &ads_manager::LoadInterstitial)
            .op("LoadRewardedAd", &ads_manager::LoadRewardedAd)
            .done();
    return d;
}

ads_manager::~ads_manager() { instance.release(this); }

void ads_manager::on_create() {
    if (!instance.claim(this)) {
        // The destroyed object can still be updated before it is gone; the flag keeps this copy
        // idle until then.
        duplicate_ = true;
        object().destroy();
        return;
    }
    if (!object().parent()) object().set_survives_scene_load(true);
    const ad_settings settings = ad_settings::read(world().content());
    sdkKey = settings.sdkKey;
    interstitialAdUnitId = settings.interstitialAdUnitId;
    rewardedAdUnitId = settings.rewardedAdUnitId;
    if (!provider_) provider_ = providerFor<ad_provider, sandbox_ad_provider, offline_ad_provider>(settings);
    provider_->setSdkKey(sdkKey);
    // Without attached stores there is no place to keep an install id, so the user id is empty.
    provider_->setUserId(storage::attached() ? engine::install_id(storage::prefs()) : std::string());
    provider_->initialize(*this);
    // A first launch writes the time of the last interstitial as an interval ago now.
    (void)lastTime();
    engine::log_info(std::string("ads: the ") + provider_->name() + " service is starting");
}

void ads_manager::on_destroy() { instance.release(this); }

void ads_manager::on_update() {
    if (duplicate_ || !provider_) return;
    const double now = world().clock().real_time;
    for (ad_kind k : {ad_kind::interstitial, ad_kind::rewarded}) {
        double& at = retryAt(k);
        if (at >= 0 && now >= at) {
            // Cleared before the load, so that a failure reported from inside it can schedule the
            // next retry without being overwritten.
            at = -1;
            load(k);
        }
    }
    provider_->update(world(), world().clock().real_delta);
}

// ---- time of the last interstitial ----

engine::ticks ads_manager::lastTime() {
    const engine::ticks now = engine::wall_clock::current().now();
    if (!storage::attached()) return now - genTime;
    engine::kv_store& prefs = storage::prefs();
    if (!prefs.has_key(key_lastTime)) {
        // The interval counts as already passed.
        prefs.set_string(key_lastTime, engine::ticks_text(now - genTime));
        return now - genTime;
    }
    const engine::saved_time t = engine::read_saved_time(prefs.get_string(key_lastTime), now);
    // A saved time later than now, as after the clock is set back, is replaced in the preferences
    // by the value read_saved_time gives for it.
    if (t.was_future) prefs.set_string(key_lastTime, engine::ticks_text(t.value));
    return t.value;
}

void ads_manager::setInterstitialLastTimeToNow() {
    if (storage::attached())
        storage::prefs().set_string(key_lastTime, engine::ticks_text(engine::wall_clock::current().now()));
}

bool ads_manager::noAds() { return storage::attached() && storage::prefs().get_int(key_noAds, 0) == 1; }

int ads_manager::retryDelay(int failures) {
    // From six failures on, 2^6 = 64 is the cap already; returning here also keeps the shift below
    // small however high the count goes.
    if (failures >= 6) return maxRetryDelay;
    return std::min(maxRetryDelay, 1 << std::max(0, failures));
}

double ads_manager::retryIn(ad_kind kind) const {
    const double at = kind == ad_kind::interstitial ? retryAt_i_ : retryAt_r_;
    return at < 0 ? -1 : at - world().clock().real_time;
}

// ---- interstitials ----

void ads_manager::showInterstitialAd() {
    engine::log_info("ads: showInterstitialAd");
    // Tested before everything else, so the first arrival is used up even when no ad could have
    // been shown.
    if (!arrivedInTown_) {
        // The first arrival after the game starts: the player came to play.
        arrivedInTown_ = true;
        return;
    }
    if (!provider_ || noAds() || provider_->isShowing()) return;
    // Not over the offerwall's placement either.
    if (offerwall_manager::instance && offerwall_manager::instance->provider() &&
        offerwall_manager::instance->provider()->isShowing())
        return;
    // leftTime adds a second to the interval: 60 s after the last interstitial it is 60 - 60 + 1 =
    // 1 s, and at 61 s it is 0. Both stop here, so more than 61 s must have passed.
    if (leftTime() >= 0) return;
    // An arrival without a loaded ad is passed over, not queued, and the last time stays as it
    // was, so the next arrival may show one.
    if (!provider_->isReady(ad_kind::interstitial)) return;
    provider_->show(ad_kind::interstitial);
}

// ---- rewarded ads ----

void ads_manager::showRewardAd(engine::object_ref _rewardGbj, const std::string& _rewardSendMsg) {
    // The operation is looked up before the ad is shown, because onAdReward invokes it by name
    // only after the player has watched.
    engine::game_object* target = _rewardGbj.get();
    bool described = false;
    if (target)
        for (const auto& c : target->components())
            if (c->desc().find_op(_rewardSendMsg)) described = true;
    if (!described) {
        engine::log_error("ads: a rewarded ad was asked for with the reward \"" + _rewardSendMsg + "\" on " +
                          (target ? target->path() : std::string("an object that is gone")) +
                          ", which has no such operation; no ad shown");
        return;
    }
    // While another ad is on screen the request goes to the cantAd message, so the receiver of the
    // running ad is not replaced. The new receiver is stored before show, ready for any event that
    // follows.
    if (rewardAdIsReady() && !provider_->isShowing()) {
        rewardGbj = _rewardGbj;
        rewardSendMsg = _rewardSendMsg;
        provider_->show(ad_kind::rewarded);
        return;
    }
    if (pop_message::instance)
        pop_message::instance->open(localStr::getStr("cantAd"));
    else
        engine::log_info("ads: no rewarded ad ready (cantAd)");
}

bool ads_manager::rewardAdIsReady() const { return provider_ && provider_->isReady(ad_kind::rewarded); }

// ---- loads ----

void ads_manager::load(ad_kind kind) {
    // A request made before the service is initialised is dropped; onInitialized loads both kinds
    // anyway.
    if (provider_ && initialised_) provider_->load(kind);
}
void ads_manager::LoadInterstitial() { load(ad_kind::interstitial); }
void ads_manager::LoadRewardedAd() { load(ad_kind::rewarded); }

// ---- the service's events ----

void ads_manager::onInitialized() {
    engine::log_info("ads: the service is initialised");
    initialised_ = true;
    LoadInterstitial();
    LoadRewardedAd();
}

void ads_manager::onAdLoaded(ad_kind kind) {
    // A success ends the run of failures, so the next failure waits 2 s again.
    attempts(kind) = 0;
    retryAt(kind) = -1;
}

void ads_manager::onAdLoadFailed(ad_kind kind, int errorCode) {
    int& n = attempts(kind);
    // Counted before the delay is worked out: the first failure waits 2 s, the fifth 32 s, the
    // sixth and later 64 s. The limit of 30 only stops the counter from growing through a long
    // time offline.
    n = std::min(n + 1, 30);
    const int delay = retryDelay(n);
    engine::log_info("ads: " + engine::enum_name(kind) + " load failed (error " + std::to_string(errorCode) +
                     "); next try in " + std::to_string(delay) + " s");
    retryAt(kind) = world().clock().real_time + delay;
}

// A replacement is requested at once, without a retry delay, and the interstitial interval does
// not restart.
void ads_manager::onAdDisplayFailed(ad_kind kind) { load(kind); }

void ads_manager::onAdDisplayed(ad_kind kind) { engine::log_info("ads: " + engine::enum_name(kind) + " shown"); }

void ads_manager::onAdHidden(ad_kind kind) {
    // The interstitial interval runs from the closing, not the showing. Closing a rewarded ad
    // forgets its receiver, so a reward counts only when it is reported before this event.
    if (kind == ad_kind::interstitial)
        setInterstitialLastTimeToNow();
    else
        rewardGbj.reset();
    load(kind);
}

void ads_manager::onAdReward(const std::string& /*label*/, int /*amount*/) {
    engine::game_object* target = rewardGbj.get();
    // The name is copied and the receiver cleared before the invoke, since the operation may
    // itself ask for another rewarded ad; clearing afterwards would wipe the new receiver. A
    // second report for the same ad finds no receiver.
    const std::string op = rewardSendMsg;
    rewardGbj.reset();
    if (!target || target->is_destroy_pending()) {
        // The one who asked went away (a scene reload): the reward has no one to go to.
        engine::log_info("ads: a reward arrived after its receiver went away; ignored");
        return;
    }
    target->invoke(op);
}

} // namespace kolva
