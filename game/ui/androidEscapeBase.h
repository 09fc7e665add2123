#pragma once
// The device's back key (Escape on the desktop). Every component that answers it pushes a focus element on
// one shared stack while it is shown and takes the first copy of that element off again when it is hidden.
// In a frame whose back key went down, only the component whose element is on top acts, and one press makes
// one action: once a component has acted, no other acts in that frame, even if the first action uncovered it
// or showed it.
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace kolva {

class androidEscapeBase : public engine::component {
    KOLVA_COMPONENT(androidEscapeBase)

public:
    // The focus elements of the shown components, the most recently shown last.
    static std::vector<engine::object_ref> ar_focus;

    ~androidEscapeBase() override;
    // Pushes focusElement() (nothing when it names none).
    void on_enable() override;
    // Removes the first copy of the element it pushed.
    void on_disable() override;
    // Acts when the back key went down this frame, no component has acted on it yet, its element is on top
    // and readyForBack().
    void on_update() override;

    // Removes the first copy of element from ar_focus; false when it holds none.
    static bool removeFirst(const engine::object_ref& element);

protected:
    // The element this component answers for: its own unless a kind says otherwise.
    virtual engine::game_object* focusElement() { return &object(); }
    // False leaves the press to the components below it on the stack (nothing acts on it here).
    virtual bool readyForBack() const { return true; }
    // What the back key does.
    virtual void onBack() = 0;

private:
    engine::object_ref pushed_; // the element this component put on the stack; empty while it has none there
    void leave();
};

} // namespace kolva
