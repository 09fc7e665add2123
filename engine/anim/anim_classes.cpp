/*
 * Hands the animator's class description to the class registry.
 */
#include "engine/anim/anim_classes.h"

#include "engine/anim/animator.h"
#include "engine/scene/describe.h"

namespace engine {

void register_anim_classes() { class_registry::add(animator::static_desc()); }

} // namespace engine
