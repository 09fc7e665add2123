#pragma once
// A screen button that opens (or closes) a screen by its path, for layouts: {"type": "bt_openUi", "uiPath":
// "option"} beside a button whose method is "OnClick".
#include <string>

#include "engine/scene/component.h"

namespace kolva {

class bt_openUi : public engine::component {
    KOLVA_COMPONENT(bt_openUi)

public:
    std::string uiPath;    // the screen below the manager's root
    bool bl_active = true; // open it, or close it

    void OnClick();
};

} // namespace kolva
