/*
 * Places the camera rig on the player's hero late in the frame and derives the camera's local z
 * from the hero's scale and the dialog state. Shake requests raise one static strength, which the
 * late update spends as a random offset and then halves. centre() and zoom() read the position and
 * camZ which that update left behind.
 */
#include "game/flow/heroCam.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "game/core/unit.h"
#include "game/data/accessibility.h"
#include "game/flow/game.h"
#include "game/ui/ui_dialog.h"

namespace kolva {

KOLVA_RESET_STATICS(reset_heroCam) { heroCam::resetShake(); }

engine::current<heroCam> heroCam::instance;

const engine::class_desc& heroCam::static_desc() {
    static const engine::class_desc d = engine::describe<heroCam>("heroCam")
                                            .base<engine::component>()
                                            .field("viewHeight", &heroCam::viewHeight)
                                            .done();
    return d;
}

heroCam::~heroCam() {
    if (instance == this) instance = nullptr;
}

void heroCam::shake(float pow) {
    if (!accessibility::shake()) return;
    // Requests don't add up: 0.3 asked during a shake of 0.5 leaves 0.5.
    if (pow > shakePow) shakePow = pow;
}

float heroCam::camDistance(float heroScale, bool dialog) { return (dialog ? 6.0f : 2.0f) - 5 * heroScale; }

bool heroCam::isDialogOpen() {
    const engine::game_object* pop = ui_dialog::instance ? ui_dialog::instance->pop.get() : nullptr;
    return pop && pop->active_in_hierarchy();
}

engine::vec2 heroCam::centre() const { return object().position().xy(); }

float heroCam::zoom() const {
    constexpr float minHeight = 0.1f;
    const float normal = std::max(minHeight, viewHeight - camDistance(1, false));
    // With viewHeight 5, a size 1 hero in a dialog has camZ 1, so the zoom is 8 / 4 = 2. The floor
    // keeps the divisor positive for tiny heroes.
    return normal / std::max(minHeight, viewHeight - camZ);
}

void heroCam::on_create() {
    instance = this;
    cam = object().child(0);
}

void heroCam::on_destroy() {
    if (instance == this) instance = nullptr;
}

void heroCam::on_late_update() {
    engine::game_object* h = game::playerHero.get();
    if (!h) {
        shakeAt = {};
        return;
    }
    const engine::vec3 heroAt = h->position();
    engine::vec3 at = heroAt;
    if (shakePow > 0) {
        // A direction uniform over the sphere: its planar part is shorter than 1 in general.
        auto& r = engine::shared_random();
        engine::vec3 d;
        float l = 0;
        // Draws outside the unit ball are repeated so that the cube's corners aren't favoured, and
        // near-zero ones because l divides below.
        do {
            d = {r.range(-1, 1), r.range(-1, 1), r.range(-1, 1)};
            l = d.length();
        } while (l <= 1e-4f || l > 1);
        at += d * (shakePow / l);
        shakePow *= 0.5f;
        // Halving alone would never reach rest; with this cut a shake of 0.5 ends after seven
        // frames.
        if (shakePow < 0.005f) shakePow = 0;
    }
    object().set_position(at);
    shakeAt = at - heroAt;
    if (!cam) cam = object().child(0); // a camera added after the rig was made
    const unit* u = h->get_component<unit>();
    camZ = camDistance(u ? u->scale : 1, isDialogOpen());
    if (engine::game_object* c = cam.get()) c->local_position = {0, 0, camZ};
}

} // namespace kolva
