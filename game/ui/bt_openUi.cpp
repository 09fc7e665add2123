/*
 * Lets a layout button open or close a screen: the button finds OnClick by its described name, and
 * OnClick hands the path and the wanted state to ui_manager::control.
 */
#include "game/ui/bt_openUi.h"

#include "game/ui/ui_manager.h"

namespace kolva {

const engine::class_desc& bt_openUi::static_desc() {
    static const engine::class_desc d = engine::describe<bt_openUi>("bt_openUi")
                                            .base<engine::component>()
                                            .field("uiPath", &bt_openUi::uiPath)
                                            .field("bl_active", &bt_openUi::bl_active)
                                            .op("OnClick", &bt_openUi::OnClick)
                                            .done();
    return d;
}

void bt_openUi::OnClick() { ui_manager::control(uiPath, bl_active); }

} // namespace kolva
