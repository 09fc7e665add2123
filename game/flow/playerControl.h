#pragma once
// The player's input: the touch stick (or W, A, S, D) steers the player's hero, the space bar and the spin
// button spin, the sprint button sprints. Automatic play lets the farming brain steer whenever the stick is
// left alone. One controller, reachable as playerControl::instance.
#include <optional>

#include "engine/core/current.h"
#include "engine/core/math.h"
#include "engine/input/touch_stick.h"
#include "engine/scene/component.h"

namespace kolva {

class hero;

class playerControl : public engine::component {
    KOLVA_COMPONENT(playerControl)

public:
    static engine::current<playerControl> instance; // the live controller, cleared when it goes

    engine::touch_stick JoystickScript; // the on-screen stick; reports its amount to joystickAmount
    std::optional<engine::rect> Mask1;  // configuration: where a drag may begin (reference frame)
    float stickRadius = 100;            // configuration: drag in reference units for a full amount

private:
    engine::vec2 joystickAmount;     // the stick amount, each axis −1 … 1; zero at rest
    bool keyboardInputFrame = false; // the amount was last written by the keyboard
    bool nowCtrlStick = false;       // the stick steered the hero in the last physics step

public:
    bool useAuto = false;     // automatic play is in effect on this map
    bool autoChecked = false; // the player's automatic-play choice; survives map changes

    static constexpr float stickDeadZone = 0.01f; // shorter stick amounts leave the hero to automatic play
    static constexpr const char* autoBrainType = "ai_heroFarming";

    // ---- derived ----
    // The player's hero (game::playerHero), or nullptr.
    static kolva::hero* hero();
    // useAuto and not steered by the stick; false without a controller.
    static bool isAuto();
    engine::vec2 stickAmount() const { return joystickAmount; }
    bool steeredByStick() const { return nowCtrlStick; }

    // ---- operations ----
    void startSpin();   // the player's hero spins (when its cool-down allows)
    void startSprint(); // the player's hero sprints (when its cool-down allows)
    void stopSpin() {}
    void stopAll();    // the stick amount becomes zero
    void auto_check(); // useAuto = autoChecked
    // The automatic-farming brain on the hero, when it has one (found by its type name).
    static engine::component* autoBrain(const kolva::hero& h);

    ~playerControl() override;
    // instance = this; the stick listens to the scene's input and reports to joystickAmount.
    void on_create() override;
    void on_enable() override;  // the stick's drags may begin only inside Mask1 (when set)
    void on_disable() override; // the mask is lifted again
    void on_destroy() override;
    // Keyboard axes, the space bar, and the automatic brain switched on exactly while isAuto.
    void on_update() override;
    // Past the dead zone the stick steers the hero (ctr_move) and suspends automatic play.
    void on_fixed_update() override;

private:
    // The automatic brain on the player's hero switched on exactly while isAuto.
    void updateAutoBrain();
};

} // namespace kolva
