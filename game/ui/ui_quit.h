#pragma once
// The quit confirmation's "yes": quit() ends the application. The game cannot close its own window, so it
// raises a request that the window loop reads after each frame and answers as it answers closing the window.
#include "engine/scene/component.h"

namespace kolva {

class ui_quit : public engine::component {
    KOLVA_COMPONENT(ui_quit)

public:
    // Set by quit() until the application takes it.
    static bool quitRequested;

    // Logs the quit and raises the request.
    void quit();
    // The request, cleared (the window loop reads it once per frame).
    static bool takeQuitRequest();
};

} // namespace kolva
