#pragma once
// The high-contrast HUD: while the player has it on, every translucent plate of the heads-up display it sits
// on turns solid (plate), light texts turn pure white and dark ones pure black, and light texts get a solid
// black outline at least outlineWidth wide. Turning it off puts every colour back as it was. Plates are the
// images drawn translucent; cool-down sweeps (radial fills) and the children named in skip are left alone.
#include <string>
#include <vector>

#include "engine/core/current.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"

namespace kolva {

class ui_hudContrast : public engine::component {
    KOLVA_COMPONENT(ui_hudContrast)

public:
    engine::color plate{0, 0, 0, 1}; // the colour translucent plates take
    float outlineWidth = 3;          // the least outline of light texts, reference units
    std::vector<std::string> skip;   // children left as they are (a covering pop-up with its own dim)

    static engine::current<ui_hudContrast> instance; // the live switch, cleared when it goes

    ~ui_hudContrast() override;
    void on_create() override;
    void on_destroy() override;
    // Applies the saved option once the HUD's parts exist.
    void on_start() override;

    // The saved option applied: high contrast on, or every colour back.
    void refresh();
    // refresh on the live HUD, if there is one.
    static void refreshAll();
    bool applied() const { return applied_; }

private:
    struct keptText {
        engine::ref<engine::text_element> text;
        engine::color color, outline;
        float width = 0;
    };
    struct keptImage {
        engine::ref<engine::image> img;
        engine::color color;
    };
    void apply();
    void restore();
    void collect(engine::game_object& o);

    std::vector<keptText> texts_;
    std::vector<keptImage> images_;
    bool applied_ = false;
};

} // namespace kolva
