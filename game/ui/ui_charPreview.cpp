/*
 * Describes the hero preview's four settings to the engine by name: the template, the body number,
 * the height in field units and the angle. The component has no behaviour of its own; it carries
 * these values for the view that draws the figure.
 */
#include "game/ui/ui_charPreview.h"

namespace kolva {

const engine::class_desc& ui_charPreview::static_desc() {
    static const engine::class_desc d = engine::describe<ui_charPreview>("ui_charPreview")
                                            .base<engine::component>()
                                            .field("templatePath", &ui_charPreview::templatePath)
                                            .field("skinNum", &ui_charPreview::skinNum)
                                            .field("fieldHeight", &ui_charPreview::fieldHeight)
                                            .field("angle", &ui_charPreview::angle)
                                            .done();
    return d;
}

} // namespace kolva
