#pragma once
// The offerwall manager: one live instance for the whole run (a copy brought by a reloaded scene destroys
// itself). Once per launch, when the service connects, it asks for the placements "Lobby1" and "Lobby2";
// the first one's content is shown when it is ready and, when the player closes it, the second one's if that
// is ready by then. Content that becomes ready is held until the player stands in the town with no screen,
// first-run screen or ad open, so it never covers a fight.
#include <memory>

#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "game/services/offerwall_provider.h"

namespace kolva {

class offerwall_manager : public engine::component, public offerwall_listener {
    KOLVA_COMPONENT(offerwall_manager)

public:
    static constexpr const char* placement1Name = "Lobby1";
    static constexpr const char* placement2Name = "Lobby2";

    bool sawOfferwall = false;    // the first placement's content was shown in this launch
    int offerwallPlacement1 = -1; // "Lobby1"
    int offerwallPlacement2 = -1; // "Lobby2"
    int offerwallPlacementN = 1;  // whose turn it is: 1, then 2 once the first was closed

    static engine::current<offerwall_manager> instance; // the live manager, cleared when it goes

    ~offerwall_manager() override;
    void on_create() override;
    void on_destroy() override;
    // Shows held content once the player is free in the town; the service's work.
    void on_update() override;

    void onConnectSuccess() override;
    void onContentReady(int placement) override;
    void onContentDismiss(int placement) override;

    // The player stands in the town with nothing over the field.
    static bool playerIsFree();
    // The placement waiting to be shown, −1 for none.
    int heldPlacement() const { return held_; }
    void useProvider(std::unique_ptr<offerwall_provider> p) { provider_ = std::move(p); }
    offerwall_provider* provider() const { return provider_.get(); }

private:
    std::unique_ptr<offerwall_provider> provider_;
    bool duplicate_ = false;
    int held_ = -1;
};

} // namespace kolva
