/*
 * Applies the choice of a look to the saved data, to the hero on the map if there is one, and to
 * the start-up progress, and then closes its own screen.
 */
#include "game/ui/ui_setChar.h"

#include "engine/scene/game_object.h"
#include "game/core/heroSkin.h"
#include "game/data/DataBase.h"
#include "game/flow/game.h"

namespace kolva {

const engine::class_desc& ui_setChar::static_desc() {
    static const engine::class_desc d = engine::describe<ui_setChar>("ui_setChar")
                                            .base<engine::component>()
                                            .op("selectChar", &ui_setChar::selectChar)
                                            .done();
    return d;
}

void ui_setChar::selectChar(int n) {
    // Saved even before the hero exists; the skin saves it again for the player's hero.
    DataBase::selectedChar(n);
    if (engine::game_object* h = game::playerHero.get())
        if (auto* skin = h->get_component_in_children<heroSkin>(true)) skin->setup(n);
    // Only step 0 advances, so choosing again later does not set the progress back to 1.
    if (DataBase::startSettingStep() == 0) DataBase::startSettingStep(1);
    object().set_active(false);
}

} // namespace kolva
