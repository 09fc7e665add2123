/*
 * Runs a made-up offerwall through connecting, preparing content, showing and dismissing, all
 * advanced by update on real time. A placement's id is its index in placements_, which only grows,
 * so ids stay valid. Requests and shows are just noted when called and take effect in a later
 * update, which also makes the listener calls. The clock and sound are held from opening until
 * dismissal or destruction.
 */
#include "game/services/sandbox_offerwall_provider.h"

#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/sound/audio_system.h"
#include "game/local/localStr.h"
#include "game/services/sandbox_ad_provider.h"
#include "game/services/ui_testAd.h"
#include "game/util/verse.h"

namespace kolva {

sandbox_offerwall_provider::~sandbox_offerwall_provider() {
    // Returns the hold if a placement is still on screen; the held scene must still exist.
    if (held_) hold(*held_, false);
}

void sandbox_offerwall_provider::start(offerwall_listener& listener) {
    listener_ = &listener;
    // Zero or more means connecting, and a negative value means idle. A setting of 0 therefore
    // connects on the first update.
    connectLeft_ = settings_.connectSeconds;
}

int sandbox_offerwall_provider::createPlacement(const std::string& placementName) {
    placement p;
    p.name = placementName;
    // The two settings lists run in parallel, so contentSeconds needs an entry for every placement
    // name. A name not found keeps left at −1 and never becomes ready.
    for (std::size_t i = 0; i < settings_.placements.size(); ++i)
        if (settings_.placements[i] == placementName) p.left = settings_.contentSeconds[i];
    placements_.push_back(p);
    return static_cast<int>(placements_.size()) - 1;
}

void sandbox_offerwall_provider::requestContent(int id) {
    if (id < 0 || id >= static_cast<int>(placements_.size())) return;
    placements_[id].requested = true;
}

bool sandbox_offerwall_provider::isContentReady(int id) const {
    return id >= 0 && id < static_cast<int>(placements_.size()) && placements_[id].ready;
}

void sandbox_offerwall_provider::showContent(int id) {
    if (!isContentReady(id) || showing_ >= 0) return;
    // Spent as soon as the show is accepted, so isContentReady turns false before the overlay
    // appears.
    placements_[id].ready = false;
    showRequested_ = id;
}

void sandbox_offerwall_provider::hold(engine::scene& s, bool on) {
    s.clock().holds += on ? 1 : -1;
    engine::audio_system::current().hold(on);
    held_ = on ? &s : nullptr;
}

void sandbox_offerwall_provider::update(engine::scene& s, double real_dt) {
    if (!listener_) return;
    if (connectLeft_ >= 0) {
        connectLeft_ -= real_dt;
        if (connectLeft_ <= 0) {
            // Back to idle before the listener is told, so the connection is reported once per
            // start.
            connectLeft_ = -1;
            engine::log_info("offerwall: sandbox service connected");
            listener_->onConnectSuccess();
        }
    }
    for (std::size_t i = 0; i < placements_.size(); ++i) {
        placement& p = placements_[i];
        // The wait runs only once content is requested, not from creation: with 3 seconds set and
        // steps of 1, the third update after the request delivers it.
        if (!p.requested || p.left < 0) continue;
        p.left -= real_dt;
        if (p.left <= 0) {
            p.left = -1;
            p.requested = false;
            p.ready = true;
            // p must not be used after this call: a listener that creates a placement here may
            // make the vector reallocate. The index loop itself copes with that growth.
            listener_->onContentReady(static_cast<int>(i));
        }
    }
    if (showRequested_ >= 0) {
        showing_ = showRequested_;
        showRequested_ = -1;
        // Forgets a dismiss() made before this opening, which would otherwise close the new
        // placement at once.
        dismissAsked_ = false;
        hold(s, true);
        hadOverlay_ = false;
        if (s.content() && s.content()->exists(sandbox_ad_provider::overlay_template, ".json")) {
            engine::game_object& o = s.instantiate(sandbox_ad_provider::overlay_template);
            o.set_survives_scene_load(true);
            overlay_ = &o;
            hadOverlay_ = true;
            if (ui_testAd* v = o.get_component<ui_testAd>()) {
                v->setTexts(verse::Param(localStr::getStr("offerwall_test"), placements_[showing_].name),
                            localStr::getStr("offerwall_testBody"));
                v->setCountdown("");
            }
        }
    }
    if (showing_ < 0) return;
    ui_testAd* view = overlay_ ? overlay_->get_component<ui_testAd>() : nullptr;
    // Without an overlay only dismiss() ends the showing; with one, its close button or its
    // disappearance does too.
    const bool closed = dismissAsked_ || (hadOverlay_ && (!view || view->closed()));
    if (!closed) return;
    // The id is kept aside because showing_ is reset before the listener is called, which lets
    // onContentDismiss show another ready placement.
    const int was = showing_;
    showing_ = -1;
    if (engine::game_object* o = overlay_.get()) o->destroy();
    overlay_.reset();
    hold(s, false);
    listener_->onContentDismiss(was);
}

} // namespace kolva
