#pragma once
// The brain of a rival hero: it plays the hero the way a person would. For now it carries its state and its
// cleverness only; the map attaches it to every rival and removes it when the rival dies.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace kolva {

class hero;
class obj;

class ai_hero : public engine::component {
    KOLVA_COMPONENT(ai_hero)

public:
    enum class en_stance : int { fear = 0, careful = 1, normal = 2, offensive = 3 };
    KOLVA_ENUM_NAMES(en_stance, {"fear", en_stance::fear}, {"careful", en_stance::careful},
                     {"normal", en_stance::normal}, {"offensive", en_stance::offensive})
    enum class en_action : int { stop = 0, item = 1, kill = 2, run = 3, stay = 4, explore = 5 };
    KOLVA_ENUM_NAMES(en_action, {"stop", en_action::stop}, {"item", en_action::item}, {"kill", en_action::kill},
                     {"run", en_action::run}, {"stay", en_action::stay}, {"explore", en_action::explore})

    engine::ref<kolva::hero> hero;          // the controlled hero on the same object, found when created
    engine::vec2 move_dir;                  // steering handed to the hero; a point of the unit disc at first
    en_stance stance = en_stance::normal;   // how brave the hero is
    en_action action = en_action::explore;  // what it is doing
    float smart = 0.5f;                     // skill from 0 to 1; 1 plays without noise
    float aggression = 0.5f;                // raises the threat the hero dares to face
    engine::ref<obj> target;                // the object the action is about
    float sensRange = 10;                   // radius of everything it perceives
    engine::vec2 errorPlayDir;              // steering error added to every computed direction
    float errorPlayChance = 0;              // size of the current error
    float errorPlayReverseChance = 1;       // 1 − errorPlayChance
    float errorPlayMultiplyFactor = 1;      // 1 ± errorPlayChance
    engine::vec2 tpos;                      // a point it looks at
    engine::vec2 targetPos;                 // the remembered position of the target
    float fallPreventTimer = 0;             // seconds during which steering is suspended after a turn

    // Finds the hero, draws move_dir.
    void on_create() override;
    // smart = the value clamped to [0, 1].
    void setup(float _smart);
};

} // namespace kolva
