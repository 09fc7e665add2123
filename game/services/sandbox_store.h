#pragma once
// The desktop store: ready after a short connection time, it asks the player in a confirmation box drawn by
// the game (product and price, Buy / Cancel) and hands over a receipt signed with the install's key.
//
// Like a platform store it keeps what it sold in its own records, in the preferences: the receipts not yet
// acknowledged ("store_sandbox_pending", delivered again when the service starts, so a purchase whose game
// stopped before saving its reward is not lost) and the non-consumables owned ("store_sandbox_owned", what
// restore delivers). A record that reads damaged is dropped with a warning.
#include <functional>
#include <string>
#include <vector>

#include "game/services/receipt_signer.h"
#include "game/services/store_service.h"

namespace engine {
class kv_store;
}

namespace kolva {

class sandbox_store : public store_service {
public:
    static constexpr std::string_view pendingPref = "store_sandbox_pending";
    static constexpr std::string_view ownedPref = "store_sandbox_owned";

    // The catalogue as the settings give it; ready initDelay unscaled seconds after initialize.
    sandbox_store(engine::kv_store& prefs, std::vector<store_product> catalogue, double initDelay);

    // Opens the confirmation box for a product; the box answers through answer(). Without one every
    // purchase fails.
    std::function<void(const store_product&)> ask;

    std::string_view name() const override { return "sandbox"; }
    void initialize(store_events& events) override;
    bool isInitialized() const override { return initialized_; }
    const std::vector<store_product>& products() const override;
    bool isOwned(std::string_view product) const override;
    void purchase(std::string_view product) override;
    void acknowledge(const store_receipt& receipt) override;
    void restore() override;
    void update(double realSeconds) override;

    // The player's answer in the confirmation box: buy, or cancel. Nothing while no box is open.
    void answer(bool buy);
    // The product the box asks about, or null.
    const store_product* question() const;
    // Receipts sold and not yet acknowledged.
    std::vector<store_receipt> pending() const;

    static std::string serialize(const store_receipt& r);
    static bool deserialize(std::string_view text, store_receipt& out);

private:
    engine::kv_store& prefs_;
    receipt_signer signer_;
    std::vector<store_product> catalogue_;
    double untilReady_;
    store_events* events_ = nullptr;
    bool connecting_ = false;
    bool initialized_ = false;
    std::string question_;                      // the product asked about, or empty
    std::vector<std::function<void()>> queued_; // events for the next update

    std::vector<store_receipt> readList(std::string_view key) const;
    bool writeList(std::string_view key, const std::vector<store_receipt>& list);
};

} // namespace kolva
