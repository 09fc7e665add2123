#pragma once
// A hero shown on a screen as it looks on the field (the character choice): the field's drawing of a unit
// template's looks with one body chosen, fitted into this element's rect. The window's view draws it over
// the screens; this component only says what to show.
#include <string>

#include "engine/scene/component.h"

namespace kolva {

class ui_charPreview : public engine::component {
    KOLVA_COMPONENT(ui_charPreview)

public:
    std::string templatePath = "unit/hero"; // the unit template whose looks are drawn
    int skinNum = 0;                        // the body shown: the child "body{skinNum}" of its skin
    float fieldHeight = 1.5f;               // field units the rect's height spans (the figure's zoom)
    float angle = 200;                      // degrees the figure is turned by, counter-clockwise (0: facing up)
};

} // namespace kolva
