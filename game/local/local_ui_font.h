#pragma once
// A plain interface text whose font follows the language: in the global font it takes localStr::localFont
// and its line spacing × localStr::lineSpacing_global when created; in English it keeps what it has.
#include "engine/scene/component.h"

namespace kolva {

class local_ui_font : public engine::component {
    KOLVA_COMPONENT(local_ui_font)

public:
    void on_create() override;
};

} // namespace kolva
