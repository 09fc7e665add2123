#pragma once
// A burst of particles for a short effect: sparks, embers, droplets, sparkles. The particles are shapes of
// the look on the same object (one shape each, drawn as dots or as streaks along their motion); the burst
// moves, shrinks, recolours and fades them on game time, so a hit-stop freezes them in place. Each particle
// stays bright for most of its life and fades to nothing by its end (alpha × (1 − t²)); the effect's `ef` removes
// the object.
//
//   { "type": "look", "upright": true },
//   { "type": "ef_burst", "count": 8, "life": 0.45, "speed": 2.5, "rise": 4, "size": 0.09,
//     "color": "#FFD04DFF", "colorEnd": "#FF4A10FF" }
#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/look.h"

namespace kolva {

class ef_burst : public engine::component {
    KOLVA_COMPONENT(ef_burst)

public:
    int count = 8;                          // particles
    float delay = 0;                        // seconds of game time before they appear
    float life = 0.4f;                      // seconds a particle lives
    float lifeJitter = 0.25f;               // a particle lives life × (1 − lifeJitter × a random share)
    float speed = 3;                        // outward speed at the start, units per second
    float speedJitter = 0.4f;               // a particle starts at speed × (1 − speedJitter × a random share)
    float heading = 0;                      // degrees from +y, counter-clockwise: the middle of the spread
    float spread = 360;                     // degrees the particles fan out over, centred on heading
    float startRadius = 0;                  // particles start on a circle of this radius, on their way out
    float drag = 0;                         // share of the speed lost per second, exponentially
    float rise = 0;                         // acceleration along +y, units per second²; negative falls
    float swirl = 0;                        // degrees per second the particles turn about the centre
    float size = 0.08f;                     // radius of a dot, thickness of a streak
    float sizeEnd = 0;                      // size at the end of life as a share of size
    float streak = 0;                       // above 0: streaks as long as the motion of that many seconds
    engine::color color{1, 1, 1, 1};        // at birth
    engine::color colorEnd{-1, -1, -1, -1}; // at the end of life (alpha aside); unset keeps color

    struct particle {
        engine::vec2 pos;
        engine::vec2 vel;
        float life = 1;
    };

    // Finds (or adds) the look, lays out the particles and shows their first state.
    void on_create() override;
    // Moves the particles by the frame's game time.
    void on_update() override;

    // Seconds of game time the burst has run.
    float age() const { return age_; }
    const std::vector<particle>& particles() const { return parts_; }
    // The burst is over: every particle has lived its life.
    bool done() const;

private:
    void layout();
    void refresh();

    engine::ref<engine::look> look_;
    std::size_t first_ = 0; // the first of the look's shapes that are particles
    std::vector<particle> parts_;
    float age_ = 0;
};

} // namespace kolva
