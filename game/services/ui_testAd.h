#pragma once
// The full-frame test overlay the sandbox services draw over the game: a test ad (its kind, a countdown, a
// close button) or a simulated offerwall placement. Whoever shows it fills the texts and asks each frame
// whether the player closed it; the back key presses its close button.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/widgets/text_element.h"

namespace kolva {

class ui_testAd : public engine::component {
    KOLVA_COMPONENT(ui_testAd)

public:
    engine::ref<engine::text_element> tx_title;     // "Test ad" and its kind
    engine::ref<engine::text_element> tx_countdown; // seconds left, then the reward line
    engine::ref<engine::text_element> tx_body;      // what the overlay stands for
    engine::object_ref bt_close;                    // closes the overlay

    // The button's operation: the player closed the overlay.
    void close() { closed_ = true; }
    bool closed() const { return closed_; }
    void setTexts(const std::string& title, const std::string& body);
    void setCountdown(const std::string& text);

private:
    bool closed_ = false;
};

} // namespace kolva
