#pragma once
// The purchase manager: connects to the store service, collects the products' local prices, starts
// purchases, grants their rewards and restores earlier purchases. One live instance in `instance`; it
// survives scene loads, and a second copy brought by a reloaded scene destroys its own object.
//
// A completed purchase is granted only when its receipt verifies (receipt_signer) and its transaction id is
// not in the ledger (purchase_ledger). The reward and the ledger entry are written in one store
// transaction; the service hears of it (acknowledge) only after that commit, so a purchase delivered twice,
// replayed by a restore, or interrupted between payment and grant is granted exactly once. A grant whose
// save fails grants nothing, is not acknowledged (the service delivers it again next start), and the player
// is told.
//
// The service is chosen by "settings/store": { "provider": "sandbox" | "offline", "initDelay": seconds,
// "products": [{ "name", "consumable", "title", "price" }] }.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "game/services/purchase_event.h"
#include "game/services/receipt_signer.h"
#include "game/services/store_service.h"

namespace kolva {

class purchase_manager : public engine::component, public store_events {
    KOLVA_COMPONENT(purchase_manager)

public:
    static engine::current<purchase_manager> instance; // the live manager, cleared when it goes

    static purchase_event<> OnInited;               // the service is ready and prices can be read
    static purchase_event<std::string> OnPurchased; // a completed purchase has been rewarded
    static std::vector<store_product> ar_prod;      // the service's products, catalogue order
    static std::vector<std::string> ar_prodData;    // each product's local price text, same order
    static std::map<std::string, std::string, std::less<>> dic_prodData; // product name → local price text

    std::string settingsPath = "settings/store"; // the service's settings

    // The reward table: diamonds of a product code ("dia1" 600 … "dia4" 95200; "noads" and unknown codes 0).
    static std::int64_t rewardOf(std::string_view code);
    // Codes the game knows: dia1 … dia4 and noads.
    static bool isKnownProduct(std::string_view code);
    // The preference the "noads" product sets; the ad manager reads it.
    static constexpr std::string_view noAdsPref = "noAds";
    static bool noAds();

    ~purchase_manager() override;
    // A second copy destroys its object; the first becomes instance, survives scene loads and starts the
    // service of the settings.
    void on_create() override;
    void on_start() override;  // checkInit once
    void on_update() override; // advances the service on unscaled time
    void on_destroy() override;

    // Starts buying: nothing before the service is ready, for an owned non-consumable, or while another
    // purchase is open (refused with a log line). Shows the loading overlay and asks the service.
    void purchase(const std::string& code, bool isConsumable);
    // "l" while the service is not ready; "p" for an owned non-consumable; else the product's local price.
    std::string getLocalPrice(const std::string& prodName, bool isConsumable) const;
    void restorePurchases();
    // Grants a completed purchase (see above); true when the reward was granted now.
    bool getPurchaseReward(const store_receipt& receipt);
    // Raises OnInited when the service is ready and it has listeners.
    void checkInit();
    bool isPurchasing() const { return !purchasingCode_.empty(); }

    // The service in use; tests and the command line may put another in its place (it is initialised).
    store_service* service() const { return service_.get(); }
    void useService(std::unique_ptr<store_service> s);
    // The sandbox confirmation box's answer (Buy / Cancel).
    void answerConfirm(bool buy);

    // store_events
    void initializeSucceeded() override;
    void purchaseCompleted(const store_receipt& receipt) override;
    void purchaseFailed(const std::string& product, bool cancelled) override;
    void purchaseDeferred(const std::string& product) override;
    void restoreCompleted() override;
    void restoreFailed() override;

private:
    std::unique_ptr<store_service> service_;
    std::string purchasingCode_; // the purchase open now, or empty
    static void showLoading(bool on);
    static void tell(const std::string& code);
};

} // namespace kolva
