#pragma once
// Makes an interface button click: when the button on its object is clicked (or "onClick" is called by name),
// the sound plays once on sound manager 0.
#include <string>

#include "engine/scene/component.h"
#include "engine/widgets/button.h"

namespace kolva {

class btSound : public engine::component {
    KOLVA_COMPONENT(btSound)

public:
    std::string soundName = "click"; // configuration

    // Listens to the button on the same object, if there is one.
    void on_create() override;
    void on_destroy() override;
    void onClick();

private:
    engine::ref<engine::button> button_;
    int listener_ = 0;
};

} // namespace kolva
