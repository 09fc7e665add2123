#pragma once
// The message pop-up every part of the game reports refusals through. For now it keeps the text it was last
// asked to show and writes it to the log; the screen that draws it comes with the other screens.
#include <string>

#include "engine/scene/component.h"

namespace kolva {

class pop_message : public engine::component {
    KOLVA_COMPONENT(pop_message)

public:
    static pop_message* instance; // the live pop-up, cleared when it goes

    std::string message; // the text shown, or last shown
    bool isOpen = false;

    ~pop_message() override;
    // instance = this; closed.
    void on_create() override;
    void on_destroy() override;

    // One-button message: shows message with an "ok" button that only closes it.
    void open(std::string text);
    void close();
};

} // namespace kolva
