#pragma once
// A simple text mesh placed in the world, translated once when it starts: the text element on its object gets the text of
// code (and, in the global font, its line spacing × localStr::lineSpacing_global). Its font stays as set.
#include <string>

#include "engine/scene/component.h"

namespace kolva {

class local_ui_tm : public engine::component {
    KOLVA_COMPONENT(local_ui_tm)

public:
    std::string code; // the text code

    void on_start() override;
};

} // namespace kolva
