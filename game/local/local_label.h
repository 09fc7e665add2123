#pragma once
// A fixed label translated once when it starts: the text element on its object gets the text of code (and, in
// the global font, its line spacing × localStr::lineSpacing_global). Its font stays as set. Content places it
// under the name of the kind of text it translates; the three kinds behave alike.
#include <string>

#include "engine/scene/component.h"

namespace kolva {

class local_label : public engine::component {
    KOLVA_COMPONENT(local_label)

public:
    std::string code; // the text code

    void on_start() override;
};

// An interface rich-text label.
class local_ui_tx : public local_label {
    KOLVA_COMPONENT(local_ui_tx)
};

// A rich-text label placed in the world.
class local_3d_tx : public local_label {
    KOLVA_COMPONENT(local_3d_tx)
};

// A simple text mesh placed in the world.
class local_ui_tm : public local_label {
    KOLVA_COMPONENT(local_ui_tm)
};

} // namespace kolva
