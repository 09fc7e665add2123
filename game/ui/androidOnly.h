#pragma once
// Layout pieces for one phone platform: an androidOnly element stays on the Android build (and the desktop,
// which takes the Android side) and is removed elsewhere when it starts; an iosOnly element the other way
// round. Removed means destroyed when bl_destroy is set, hidden otherwise.
#include "engine/scene/component.h"

namespace kolva {

class androidOnly : public engine::component {
    KOLVA_COMPONENT(androidOnly)

public:
    bool bl_destroy = false;
    void on_start() override;
    // Removes the element unless the build is the one named.
    static void keepOnly(engine::component& c, bool keep, bool bl_destroy);
};

class iosOnly : public engine::component {
    KOLVA_COMPONENT(iosOnly)

public:
    bool bl_destroy = false;
    void on_start() override;
};

} // namespace kolva
