/*
 * Opens a screen or dialog when the player's hero enters the trigger area, and closes it when the
 * hero leaves or the townsman is disabled. heroInside is set on entry and tells on_disable whether
 * there is something to close. Closing reads actionType and uiOpenPath again, so both must stay
 * unchanged while the hero is inside.
 */
#include "game/flow/npc.h"

#include "engine/core/log.h"
#include "engine/scene/collider.h"
#include "engine/scene/game_object.h"
#include "game/core/unit.h"
#include "game/flow/game.h"
#include "game/flow/playerControl.h"
#include "game/ui/ui_dialog.h"
#include "game/ui/ui_manager.h"

namespace kolva {

const engine::class_desc& npc::static_desc() {
    static const engine::class_desc d = engine::describe<npc>("npc")
                                            .base<obj>()
                                            .reference("tx_name", &npc::tx_name)
                                            .field("actionType", &npc::actionType)
                                            .field("uiOpenPath", &npc::uiOpenPath)
                                            .field("ar_dialogInfo", &npc::ar_dialogInfo)
                                            .done();
    return d;
}

void npc::on_create() {
    engine::text_element* label = tx_name.get();
    if (!label) return;
    label->text = name_translated();
    engine::game_object& tr = label->object();
    if (const engine::game_object* parent = tr.parent()) {
        // Cancels the parent's scale: under a parent scaled 2 the label gets 0.5, and 2 × 0.5 = 1.
        const float sx = parent->local_scale.x;
        // A parent squashed to nothing leaves the label as it is rather than infinitely large.
        if (sx != 0) tr.local_scale = {1 / sx, 1 / sx, 1 / sx};
    }
}

bool npc::isPlayerHero(const engine::collider& other) {
    const engine::game_object& o = other.object();
    if (!o.compare_tag("unit") || !o.get_component<unit>()) return false;
    // Compares object identity, so another unit with the same tag fails, and so does every unit
    // while playerHero is empty.
    return game::playerHero.get() == &o;
}

void npc::on_trigger_enter(engine::collider& other) {
    if (!isPlayerHero(other)) return;
    heroInside = true;
    if (playerControl::instance) playerControl::instance->stopAll();
    if (isDialog())
        ui_dialog::open(&object(), ar_dialogInfo);
    else if (actionType == en_actionType::uiOpen)
        ui_manager::open(uiOpenPath);
}

void npc::on_trigger_exit(engine::collider& other) {
    if (!isPlayerHero(other)) return;
    heroInside = false;
    closeWhatItOpened();
}

void npc::on_disable() {
    // Without this test, every townsman of a map being left would send a close, even those the
    // hero never stood at.
    if (!heroInside) return;
    heroInside = false;
    // Another townsman's dialog, opened since, stays.
    if (isDialog() && kolva::ui_dialog::sendMsgTarget && kolva::ui_dialog::sendMsgTarget.get() != &object())
        return;
    closeWhatItOpened();
}

// Mirrors the choice made in on_trigger_enter; with actionType none it does nothing.
void npc::closeWhatItOpened() {
    if (isDialog())
        ui_dialog::close();
    else if (actionType == en_actionType::uiOpen)
        ui_manager::close(uiOpenPath);
}

} // namespace kolva
