#pragma once
// The follow camera rig: each frame it moves onto the player's hero (shaken when asked) and sets its camera
// child's distance along the viewing axis from the hero's size. One rig, reachable as heroCam::instance.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace kolva {

class heroCam : public engine::component {
    KOLVA_COMPONENT(heroCam)

public:
    static heroCam* instance; // the live rig, cleared when it goes

private:
    static inline float shakePow = 0; // current shake strength in world units; 0 at rest
    engine::object_ref cam;           // the first child, the camera (looked up again while missing)

public:
    // Request a shake: shakePow = pow unless the current shake is stronger.
    static void shake(float pow);
    static float currentShake() { return shakePow; }
    static void resetShake() { shakePow = 0; }
    // Camera distance along the viewing axis for a hero size: 2 − 5 × scale (6 − 5 × scale in a dialog).
    static float camDistance(float heroScale, bool dialog);

    ~heroCam() override;
    // instance = this; the camera is the first child.
    void on_create() override;
    void on_destroy() override;
    // Follows the player's hero: rig on the hero (plus the decaying shake), camera at camDistance.
    void on_late_update() override;
};

} // namespace kolva
