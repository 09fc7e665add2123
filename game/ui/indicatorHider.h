#pragma once
// Hides the world's indicator layer (the floating numbers and messages, the scene object named
// "Canvas_Indicator") while a covering screen is shown. Each covering screen carries one hider; the layer is
// shown again once the last shown hider is hidden.
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class scene;
}

namespace kolva {

class indicatorHider : public engine::component {
    KOLVA_COMPONENT(indicatorHider)

public:
    static constexpr std::string_view layerName = "Canvas_Indicator";

    // The hiders now shown. Plain pointers: a hider leaves the list when it is hidden and when it goes, so the
    // list never outlives its scene's objects.
    static std::vector<indicatorHider*> ar_focus;

    ~indicatorHider() override;
    // Joins ar_focus and hides the layer.
    void on_enable() override;
    // Leaves ar_focus; shows the layer when no shown hider is left.
    void on_disable() override;

    // The indicator layer of a scene: a root of that name, else the first object of that name depth-first
    // below the roots; nullptr when there is none.
    static engine::game_object* findLayer(const engine::scene& s);

private:
    engine::object_ref layer_; // the layer, looked up the first time it is needed
    engine::game_object* layer();
    void leave();
};

} // namespace kolva
