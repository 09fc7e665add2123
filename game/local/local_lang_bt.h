#pragma once
// A label that shows the current language's own name ("Français"), set when it is enabled and again every
// frame.
#include "engine/scene/component.h"

namespace kolva {

class local_lang_bt : public engine::component {
    KOLVA_COMPONENT(local_lang_bt)

public:
    void on_enable() override;
    void on_update() override;

private:
    void show();
};

} // namespace kolva
