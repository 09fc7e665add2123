/*
 * Plays out made-up ads on real time. Calls such as load and show only note what is wanted; update
 * does the work and reports to the listener, in the order initialisation, loads, refused shows,
 * opening, countdown and close. Nothing moves until initialize has supplied the listener. While an
 * ad is open it holds the scene's clock and the sound, and finish or the destructor gives that
 * hold back.
 */
#include "game/services/sandbox_ad_provider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/device/network.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/sound/audio_system.h"
#include "game/local/localStr.h"
#include "game/services/ui_testAd.h"
#include "game/util/verse.h"

namespace kolva {

sandbox_ad_provider::~sandbox_ad_provider() {
    // An ad cut off by destruction must still return its hold, or the clock's count would stay
    // raised. The held scene has to be alive at this point.
    if (held_) hold(*held_, false);
}

void sandbox_ad_provider::initialize(ad_listener& listener) {
    listener_ = &listener;
    initPending_ = true;
}

void sandbox_ad_provider::load(ad_kind kind) {
    kind_slot& s = slot(kind);
    // A repeated load neither restarts a running wait nor replaces an ad that is ready.
    if (s.ready || s.loading) return;
    s.loading = true;
    s.loadLeft = settings_.loadSeconds;
}

void sandbox_ad_provider::show(ad_kind kind) {
    if (showing_ || showRequested_ || !slot(kind).ready) {
        displayFailPending_ = true;
        failKind_ = kind;
        return;
    }
    // The ad is used up when the show is accepted, not when it closes, so the next one of this
    // kind can load while this one is on screen.
    slot(kind).ready = false;
    showKind_ = kind;
    showRequested_ = true;
}

void sandbox_ad_provider::hold(engine::scene& s, bool on) {
    // A count rather than a flag, so releasing this hold leaves those of others in place.
    s.clock().holds += on ? 1 : -1;
    engine::audio_system::current().hold(on);
    held_ = on ? &s : nullptr;
}

void sandbox_ad_provider::open(engine::scene& s) {
    showRequested_ = false;
    showing_ = true;
    rewarded_ = false;
    left_ = showKind_ == ad_kind::rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    hold(s, true);
    // Tells an ad that never had an overlay from one whose overlay has gone; update ends the two
    // differently.
    hadOverlay_ = false;
    if (s.content() && s.content()->exists(overlay_template, ".json")) {
        engine::game_object& o = s.instantiate(overlay_template);
        o.set_survives_scene_load(true);
        overlay_ = &o;
        hadOverlay_ = true;
        if (ui_testAd* v = o.get_component<ui_testAd>())
            v->setTexts(
                localStr::getStr(showKind_ == ad_kind::rewarded ? "ad_testRewarded" : "ad_testInterstitial"),
                localStr::getStr("ad_testBody"));
    } else {
        overlay_.reset();
    }
    if (listener_) listener_->onAdDisplayed(showKind_);
}

void sandbox_ad_provider::finish(engine::scene& s) {
    // Cleared, and the hold released, before the listener hears of it, so a show asked for inside
    // onAdHidden is not refused as overlapping.
    showing_ = false;
    if (engine::game_object* o = overlay_.get()) o->destroy();
    overlay_.reset();
    hold(s, false);
    if (listener_) listener_->onAdHidden(showKind_);
}

void sandbox_ad_provider::update(engine::scene& s, double real_dt) {
    if (!listener_) return;
    if (initPending_) {
        initPending_ = false;
        engine::log_info(std::string("ads: sandbox service initialised") + (keySet_ ? "" : " (no SDK key set)") +
                         (userSet_ ? "" : " (no user id set)"));
        listener_->onInitialized();
    }
    for (int k = 0; k < 2; ++k) {
        kind_slot& sl = slots_[k];
        if (!sl.loading) continue;
        sl.loadLeft -= real_dt;
        if (sl.loadLeft > 0) continue;
        // Cleared before the callbacks, so a listener may call load again from onAdLoadFailed.
        // With loadSeconds 2 and steps of 0.5 the fourth update gets here.
        sl.loading = false;
        const ad_kind kind = static_cast<ad_kind>(k);
        // The network is tested when the wait ends, not when it starts, and being offline takes
        // precedence over failLoads.
        if (!engine::network_reachability::current().reachable()) {
            listener_->onAdLoadFailed(kind, error_offline);
        } else if (settings_.failLoads) {
            listener_->onAdLoadFailed(kind, error_no_fill);
        } else {
            sl.ready = true;
            listener_->onAdLoaded(kind);
        }
    }
    if (displayFailPending_) {
        displayFailPending_ = false;
        listener_->onAdDisplayFailed(failKind_);
    }
    if (showRequested_) open(s);
    if (!showing_) return;

    left_ = std::max(0.0, left_ - real_dt);
    const bool isRewarded = showKind_ == ad_kind::rewarded;
    // The ad may stay open at zero until the player closes it, so rewarded_ keeps the reward to
    // one report. This runs before the closing test below, so an ad closed in the very update that
    // reaches zero still pays before onAdHidden.
    if (isRewarded && left_ <= 0 && !rewarded_) {
        rewarded_ = true;
        listener_->onAdReward("sandbox", 1);
    }
    ui_testAd* view = overlay_ ? overlay_->get_component<ui_testAd>() : nullptr;
    if (view) {
        // Rounded up, so 2.1 seconds left reads 3 and the text never shows 0 while time remains.
        const int seconds = static_cast<int>(std::ceil(left_));
        if (left_ > 0)
            view->setCountdown(verse::Param(localStr::getStr(isRewarded ? "ad_rewardIn" : "ad_endsIn"), seconds));
        else
            view->setCountdown(localStr::getStr(isRewarded ? "ad_rewardEarned" : "ad_ended"));
    }
    // Closed by the player, or its overlay went with no one to close it, or (without an overlay to draw,
    // headless) run to its end: the ad is over.
    if (hadOverlay_ ? (!view || view->closed()) : left_ <= 0) finish(s);
}

} // namespace kolva
