#pragma once
// A language button of the language screen: setLang(n) switches the game to language n.
#include "engine/scene/component.h"

namespace kolva {

class ui_lang : public engine::component {
    KOLVA_COMPONENT(ui_lang)

public:
    void setLang(int n);
};

} // namespace kolva
