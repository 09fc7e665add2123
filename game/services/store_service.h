#pragma once
// The in-app purchase service the game talks to: one small interface, with a provider per platform. The
// providers here are the desktop `sandbox` (a confirmation box drawn by the game, receipts signed with the
// install's key) and `offline` (never ready). The settings choose one ("settings/store").
//
// A provider reports through store_events, always later than the call that caused it (from update() or an
// answer of the player). A completed purchase stays with the provider, and is delivered again when the
// service starts, until the game acknowledges it: the game acknowledges only once the reward is saved.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kolva {

// One product of the service's catalogue.
struct store_product {
    std::string name;                 // the product code ("dia1", "noads")
    bool consumable = true;           // bought again and again (diamonds), or once (no ads)
    std::string title;                // the localisation code of its name
    std::string localizedPriceString; // the price as the store shows it in the player's currency ("$0.99")
};

// What the service hands over for a completed purchase: the product, the store's own transaction id and the
// signed payload that proves both.
struct store_receipt {
    std::string product;
    std::string transactionId;
    std::string payload;
    std::string signature;
};

class store_events {
public:
    virtual ~store_events() = default;
    virtual void initializeSucceeded() = 0;
    virtual void purchaseCompleted(const store_receipt& receipt) = 0;
    // cancelled: the player said no; otherwise the purchase could not be made.
    virtual void purchaseFailed(const std::string& product, bool cancelled) = 0;
    virtual void purchaseDeferred(const std::string& product) = 0;
    // After every restored purchase has been delivered through purchaseCompleted.
    virtual void restoreCompleted() = 0;
    virtual void restoreFailed() = 0;
};

class store_service {
public:
    virtual ~store_service() = default;
    virtual std::string_view name() const = 0;
    // Starts connecting; initializeSucceeded follows once the catalogue can be read.
    virtual void initialize(store_events& events) = 0;
    virtual bool isInitialized() const = 0;
    // The configured products in catalogue order (empty until initialised).
    virtual const std::vector<store_product>& products() const = 0;
    // The product of that name, or null.
    const store_product* product(std::string_view name) const;
    // A non-consumable the player has bought.
    virtual bool isOwned(std::string_view product) const = 0;
    // Starts buying; the outcome arrives as an event. A second purchase while one is open fails.
    virtual void purchase(std::string_view product) = 0;
    // The purchase is rewarded and saved: the service forgets it (it is no longer delivered on start).
    virtual void acknowledge(const store_receipt& receipt) = 0;
    // Delivers every non-consumable the player owns again, then restoreCompleted.
    virtual void restore() = 0;
    // Advances the service by unscaled seconds (connecting, answers).
    virtual void update(double /*realSeconds*/) {}
};

} // namespace kolva
