#pragma once
// The controls page of the options: one row per action of the game (label, its keys, its pad buttons), built
// from a row template when the page is made. Pressing a row's key button and then a key binds that key to the
// action alone; a key another action has is refused with a message naming it; the back key or a touch while
// waiting gives up. "Defaults" restores every action's keys. Each change is saved at once in the preferences
// ("keyBindings") and holds for play from the next frame, since the page edits the scene's own action map.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text_element.h"

namespace engine {
class action_map;
}

namespace kolva {

class ui_controls : public engine::component {
    KOLVA_COMPONENT(ui_controls)

public:
    engine::object_ref rows;                      // the element the rows are placed under, top down
    std::string rowTemplate = "ui/controls_row";  // one row: "label", "key" (a button with "label"), "pad"
    float rowHeight = 62;                         // reference units from one row's top to the next
    engine::ref<engine::text_element> tx_message; // refusals and confirmations
    engine::ref<engine::button> bt_close;         // locked while a key is awaited (the back key gives up instead)

    static constexpr const char* labelPrefix = "ctrl_"; // a row's label code: "ctrl_" + the action

    // Builds a row for each action of the game.
    void on_create() override;
    // The rows' keys, no key awaited, no message.
    void on_enable() override;
    void on_disable() override;
    // Takes the awaited key.
    void on_update() override;

    // Waits for the key of the action in that row (0 the first).
    void listen(int row);
    void restoreDefaults();
    // The action awaiting a key, or empty.
    const std::string& listening() const { return listening_; }
    // Shows each row's keys and pad buttons.
    void refresh();

    // The texts a row shows for a binding: keys joined by ", ", pad buttons by their short names; "-" for none.
    static std::string keysText(const std::vector<std::string>& keys);
    static std::string padText(const std::string& action, const engine::action_map& actions);

private:
    engine::action_map& actions();
    void stopListening();
    void releaseRing();
    void say(const std::string& text);
    void bind(const std::string& key);

    std::vector<engine::object_ref> rowObjects_;
    std::string listening_;
    std::uint64_t listenFrame_ = 0;
    std::uint64_t releaseFrame_ = 0;
};

} // namespace kolva
