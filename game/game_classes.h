#pragma once

namespace kolva {
// Adds every component and record class of the game to the class registry (with the engine's), so content
// can name them. Safe to call more than once.
void register_game_classes();
} // namespace kolva
