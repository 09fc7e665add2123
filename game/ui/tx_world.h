#pragma once
// A text floating over the field (a damage number, a short message): it finds its text widget when created,
// plays its show routine and goes when that ends. A text whose layer is hidden (a covering screen is open)
// goes at once: hidden objects stop their routines, so it would otherwise never go.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"

namespace engine {
class text_element;
}

namespace kolva {

class tx_world : public engine::component {
    KOLVA_COMPONENT(tx_world)

public:
    engine::ref<engine::text_element> tx; // its text, found when created

    // Finds the text, then starts the show.
    void on_create() override;
    // Hidden: it goes at once.
    void on_disable() override;

protected:
    engine::text_element* text();
    // What the text does from its start to its end; the text goes when it returns.
    virtual engine::routine co_show() = 0;
};

} // namespace kolva
