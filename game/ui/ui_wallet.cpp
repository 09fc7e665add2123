/*
 * Keeps a town-only wallet box in step with the current map and answers for the gold and dia
 * balances. Both are asked of DataBase on each call, so no copy is kept here that could go stale.
 */
#include "game/ui/ui_wallet.h"

#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "game/flow/game.h"

namespace kolva {

const engine::class_desc& ui_wallet::static_desc() {
    static const engine::class_desc d = engine::describe<ui_wallet>("ui_wallet")
                                            .base<engine::component>()
                                            .reference("box", &ui_wallet::box)
                                            .field("townOnly", &ui_wallet::townOnly)
                                            .done();
    return d;
}

void ui_wallet::on_update() {
    if (!townOnly) return;
    engine::game_object* b = box.get();
    const bool shown = game::currentMapName == "lobby";
    // set_active is called on a change alone, and a box that is not set is skipped.
    if (b && b->active_self() != shown) b->set_active(shown);
}

int ui_wallet::gold() const { return storage::attached() ? DataBase::gold() : 0; }

int ui_wallet::dia() const { return storage::attached() ? DataBase::dia() : 0; }

} // namespace kolva
