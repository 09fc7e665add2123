#pragma once

namespace engine {
// Adds the animation component classes (the animator) to the class registry, so templates can name them.
// Safe to call more than once.
void register_anim_classes();
} // namespace engine
