#pragma once
// An arrival point of a map; its number is the entrance a map move asks for.
#include "engine/scene/component.h"

namespace kolva {

class entrance : public engine::component {
    KOLVA_COMPONENT(entrance)

public:
    int num = 0;
};

} // namespace kolva
