#pragma once
// The follow camera rig: each frame it moves onto the player's hero (shaken when asked) and sets its camera
// child's distance along the viewing axis from the hero's size, closer while a townsman's dialog is open.
// One rig, reachable as heroCam::instance.
//
// A top-down view draws the field around centre() at zoom() times its normal scale: the camera's height over
// the field is viewHeight − distance(), and the view magnifies in inverse ratio to it, 1 for a hero of size 1
// outside a dialog.
#include "engine/core/current.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace kolva {

class heroCam : public engine::component {
    KOLVA_COMPONENT(heroCam)

public:
    static engine::current<heroCam> instance; // the live rig, cleared when it goes

    float viewHeight = 5; // configuration: the camera's height over the field at a local distance of 0

private:
    static inline float shakePow = 0; // current shake strength in world units; 0 at rest
    engine::object_ref cam;           // the first child, the camera (looked up again while missing)
    float camZ = -3;                  // the camera's local distance as last set
    engine::vec3 shakeAt;             // the rig's offset from the hero in the last frame

public:
    // Request a shake: shakePow = pow unless the current shake is stronger.
    static void shake(float pow);
    static float currentShake() { return shakePow; }
    static void resetShake() { shakePow = 0; }
    // Camera distance along the viewing axis for a hero size: 2 − 5 × scale (6 − 5 × scale in a dialog).
    static float camDistance(float heroScale, bool dialog);
    // The townsman dialog (ui_dialog) is shown.
    static bool isDialogOpen();

    // ---- what a view reads ----
    // The field point under the camera: the rig's x-y (the hero's, plus the shake).
    engine::vec2 centre() const;
    // The camera's local distance along the viewing axis, as last set (−3 before the first frame).
    float distance() const { return camZ; }
    // The view's magnification: (viewHeight + 3) ÷ (viewHeight − distance), the height held above 0.1.
    float zoom() const;
    // How far the shake moved the rig off the hero in the last frame; zero at rest.
    engine::vec2 shakeOffset() const { return shakeAt.xy(); }

    ~heroCam() override;
    // instance = this; the camera is the first child.
    void on_create() override;
    void on_destroy() override;
    // Follows the player's hero: rig on the hero (plus the decaying shake), camera at camDistance.
    void on_late_update() override;
};

} // namespace kolva
