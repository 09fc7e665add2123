#include "game/ui/androidEscapeBase.h"

#include <algorithm>

#include "engine/input/input_state.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace kolva {

std::vector<engine::object_ref> androidEscapeBase::ar_focus;

namespace {
// The frame whose press was used, told apart by the input state of its scene and the frame number.
const engine::input_state* usedInput = nullptr;
std::uint64_t usedFrame = 0;
} // namespace

const engine::class_desc& androidEscapeBase::static_desc() {
    static const engine::class_desc d =
        engine::describe<androidEscapeBase>("androidEscapeBase").base<engine::component>().done();
    return d;
}

androidEscapeBase::~androidEscapeBase() {
    leave();
    // Components go at the end of a frame or with their scene, after every update of the frame; a scene made
    // later at the same address must not find its first presses used.
    usedInput = nullptr;
}

bool androidEscapeBase::removeFirst(const engine::object_ref& element) {
    // Compared as handles, never dereferenced: an entry may outlive its scene by the time it is taken off.
    const auto it = std::find(ar_focus.begin(), ar_focus.end(), element);
    if (it == ar_focus.end()) return false;
    ar_focus.erase(it);
    return true;
}

void androidEscapeBase::leave() {
    if (pushed_.id()) removeFirst(pushed_);
    pushed_.reset();
}

void androidEscapeBase::on_enable() {
    leave();
    if (engine::game_object* e = focusElement()) {
        pushed_ = e;
        ar_focus.push_back(pushed_);
    }
}

void androidEscapeBase::on_disable() { leave(); }

void androidEscapeBase::on_update() {
    if (!pushed_.id() || ar_focus.empty() || !(ar_focus.back() == pushed_)) return;
    const engine::input_state& in = world().input();
    if (!in.back_pressed()) return;
    const std::uint64_t frame = clock().frame;
    if (usedInput == &in && usedFrame == frame) return;
    if (!readyForBack()) return;
    usedInput = &in;
    usedFrame = frame;
    onBack();
}

} // namespace kolva
