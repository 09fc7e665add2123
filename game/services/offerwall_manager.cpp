/*
 * Shows up to two offerwall placements per launch, at moments when the player is free. The
 * provider's events only note in held_ what is to be shown; on_update passes it to showContent
 * once nothing else is showing and playerIsFree agrees. The provider is updated before that check,
 * so content that becomes ready in an update can appear in the same one.
 */
#include "game/services/offerwall_manager.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/data/DataBase.h"
#include "game/flow/dungeon.h"
#include "game/services/ads_manager.h"
#include "game/services/sandbox_offerwall_provider.h"
#include "game/services/service_settings.h"
#include "game/ui/indicatorHider.h"
#include "game/ui/ui_manager.h"

namespace kolva {

engine::current<offerwall_manager> offerwall_manager::instance;

const engine::class_desc& offerwall_manager::static_desc() {
    static const engine::class_desc d =
        engine::describe<offerwall_manager>("offerwall_manager").base<engine::component>().done();
    return d;
}

offerwall_manager::~offerwall_manager() { instance.release(this); }

void offerwall_manager::on_create() {
    // The claim fails when another manager is live. duplicate_ then keeps on_update idle for as
    // long as this copy still exists.
    if (!instance.claim(this)) {
        duplicate_ = true;
        object().destroy();
        return;
    }
    if (!object().parent()) object().set_survives_scene_load(true);
    // A provider handed over earlier through useProvider is kept.
    if (!provider_)
        provider_ = providerFor<offerwall_provider, sandbox_offerwall_provider, offline_offerwall_provider>(
            offerwall_settings::read(world().content()));
    provider_->start(*this);
}

void offerwall_manager::on_destroy() { instance.release(this); }

bool offerwall_manager::playerIsFree() {
    const dungeon* d = dungeon::instance;
    if (!d || d->type != dungeon::en_type::lobby) return false;
    if (DataBase::startSettingStep() < 2) return false;
    if (ads_manager::instance && ads_manager::instance->isShowingAd()) return false;
    engine::game_object* ui = ui_manager::box_ui.get();
    // Without a UI box there is no screen that could cover the field.
    if (!ui) return true;
    // Every covering screen carries an indicator hider; the townsman's dialog is the one that does not.
    if (!ui->get_components_in_children<indicatorHider>(false).empty()) return false;
    return !ui_manager::isOpen("dialog/pop");
}

void offerwall_manager::on_update() {
    if (duplicate_ || !provider_) return;
    provider_->update(world(), world().clock().real_delta);
    if (held_ >= 0 && !provider_->isShowing() && playerIsFree()) {
        const int p = held_;
        // Cleared before the call, so an event raised from inside showContent can hold the next
        // placement without it being wiped afterwards.
        held_ = -1;
        provider_->showContent(p);
    }
}

void offerwall_manager::onConnectSuccess() {
    // A handle of 0 or more means the placements exist already, so a second connection makes no
    // new ones.
    if (sawOfferwall || offerwallPlacement1 >= 0) return;
    offerwallPlacement1 = provider_->createPlacement(placement1Name);
    offerwallPlacement2 = provider_->createPlacement(placement2Name);
    provider_->requestContent(offerwallPlacement1);
    provider_->requestContent(offerwallPlacement2);
}

void offerwall_manager::onContentReady(int placement) {
    if (sawOfferwall) return;
    if (offerwallPlacementN == 1 && placement == offerwallPlacement1) {
        // Set when the content is held, which can be well before it is on screen; a repeated ready
        // event then changes nothing.
        sawOfferwall = true;
        held_ = placement;
    }
}

void offerwall_manager::onContentDismiss(int placement) {
    // This is the second placement's one chance. If it becomes ready only later, onContentReady
    // turns it away because sawOfferwall is set.
    if (placement == offerwallPlacement1 && provider_->isContentReady(offerwallPlacement2)) {
        held_ = offerwallPlacement2;
        offerwallPlacementN = 2;
    }
}

} // namespace kolva
