#include "engine/scene/describe.h"
#include "game/game_classes.h"

namespace kolva {

void register_unit_classes() {}

} // namespace kolva
