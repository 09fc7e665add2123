#include "game/flow/bt_run.h"

#include "game/core/hero.h"
#include "game/flow/bt_spin.h"
#include "game/flow/playerControl.h"

namespace kolva {

const engine::class_desc& bt_run::static_desc() {
    static const engine::class_desc d = engine::describe<bt_run>("bt_run")
                                            .base<engine::component>()
                                            .reference("img_coolDown", &bt_run::img_coolDown)
                                            .field("skillN", &bt_run::skillN)
                                            .done();
    return d;
}

void bt_run::on_update() {
    const kolva::hero* h = playerControl::hero();
    engine::image* img = img_coolDown.get();
    if (h && img) img->fill_amount = skillCoolFill(*h, skillN);
}

} // namespace kolva
