/*
 * Carries a purchase from the request to the saved reward. The purchase method hands the code to
 * the store service, whose answer comes back as completed, failed or deferred. A completed one has
 * its receipt verified and checked against the reward table and the ledger; the reward and the
 * ledger entry are then saved together, and the store is told last. Only one purchase is open at a
 * time, named by purchasingCode_. The static price lists are filled when the service reports ready
 * and emptied when it is replaced or the live manager goes.
 */
#include "game/services/purchase_manager.h"

#include <chrono>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/kv_store.h"
#include "game/data/DataBase.h"
#include "game/data/currency.h"
#include "game/data/storage.h"
#include "game/local/localStr.h"
#include "game/services/offline_store.h"
#include "game/services/purchase_ledger.h"
#include "game/services/sandbox_store.h"
#include "game/ui/pop_message.h"
#include "game/ui/pop_storeConfirm.h"
#include "game/ui/ui_log.h"
#include "game/ui/ui_screenLoading.h"

namespace kolva {

engine::current<purchase_manager> purchase_manager::instance;

KOLVA_RESET_STATICS(purchase_statics) {
    purchase_manager::ar_prod.clear();
    purchase_manager::ar_prodData.clear();
    purchase_manager::dic_prodData.clear();
}
purchase_event<> purchase_manager::OnInited;
purchase_event<std::string> purchase_manager::OnPurchased;
std::vector<store_product> purchase_manager::ar_prod;
std::vector<std::string> purchase_manager::ar_prodData;
std::map<std::string, std::string, std::less<>> purchase_manager::dic_prodData;

const engine::class_desc& purchase_manager::static_desc() {
    static const auto d = engine::describe<purchase_manager>("purchase_manager")
                              .base<engine::component>()
                              .field("settingsPath", &purchase_manager::settingsPath)
                              .op("restorePurchases", &purchase_manager::restorePurchases)
                              .done();
    return d;
}

namespace {

struct reward_row {
    std::string_view code;
    std::int64_t dia;
};
// The products the game rewards, with the diamonds each one pays. "noads" pays none but needs its
// row: isKnownProduct searches this table, and without the row a paid "noads" would be turned down
// as unknown.
constexpr reward_row rewardTable[] = {
    {"dia1", 600}, {"dia2", 6600}, {"dia3", 42250}, {"dia4", 95200}, {"noads", 0},
};

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The store's settings: provider, connection time and catalogue. Bad settings are content errors.
std::unique_ptr<store_service> makeService(const engine::content_library& content, const std::string& path) {
    const engine::json_doc& doc = content.json(path);
    const engine::json& root = doc.root;
    const std::string file = doc.file;
    const std::string provider = root.value("provider", "sandbox");
    // Returns before the catalogue is read, so an offline setup needs no valid products.
    if (provider == "offline") return std::make_unique<offline_store>();
    if (provider != "sandbox")
        throw engine::content_error(file, 0, "\"provider\" is \"" + provider + "\", expected sandbox or offline");
    std::vector<store_product> catalogue;
    for (const engine::json& p : root.value("products", engine::json::array())) {
        store_product product;
        product.name = p.value("name", "");
        product.consumable = p.value("consumable", true);
        product.title = p.value("title", product.name);
        // A missing price becomes empty text, which the check below turns into a content error.
        product.localizedPriceString = p.value("price", "");
        if (!receipt_signer::isSafeId(product.name) || product.localizedPriceString.empty())
            throw engine::content_error(file, 0,
                                        "a product needs a \"name\" of letters and digits and a \"price\"");
        catalogue.push_back(std::move(product));
    }
    return std::make_unique<sandbox_store>(storage::prefs(), std::move(catalogue), root.value("initDelay", 0.5));
}

} // namespace

// Gives 0 for "noads" and for an unknown code alike; isKnownProduct tells the two apart.
std::int64_t purchase_manager::rewardOf(std::string_view code) {
    for (const reward_row& r : rewardTable)
        if (r.code == code) return r.dia;
    return 0;
}

bool purchase_manager::isKnownProduct(std::string_view code) {
    for (const reward_row& r : rewardTable)
        if (r.code == code) return true;
    return false;
}

// Tests for attached storage first, so it can be asked before there is a save; the answer is then
// false.
bool purchase_manager::noAds() { return storage::attached() && storage::prefs().get_int(noAdsPref, 0) == 1; }

purchase_manager::~purchase_manager() { instance.release(this); }

void purchase_manager::on_create() {
    // A second manager asks for its own removal and leaves instance alone, so the first keeps its
    // service and its open purchase. on_destroy compares instance for the same reason: the end of
    // a copy must not empty the live price lists.
    if (instance && instance != this) {
        world().request_destroy(object());
        return;
    }
    instance = this;
    object().set_survives_scene_load(true);
    if (!service_) {
        const engine::content_library* content = world().content();
        // Without content there are no settings to read, and the store is then the offline one.
        useService(content ? makeService(*content, settingsPath) : std::make_unique<offline_store>());
    }
}

void purchase_manager::on_start() { checkInit(); }

void purchase_manager::on_update() {
    if (service_) service_->update(clock().real_delta);
}

void purchase_manager::on_destroy() {
    if (instance == this) {
        instance.release(this);
        ar_prod.clear();
        ar_prodData.clear();
        dic_prodData.clear();
    }
}

void purchase_manager::useService(std::unique_ptr<store_service> s) {
    ar_prod.clear();
    ar_prodData.clear();
    dic_prodData.clear();
    // The old service can no longer answer for its open purchase. If the code stayed set, purchase
    // would refuse every later request.
    purchasingCode_.clear();
    service_ = std::move(s);
    if (!service_) return;
    // The sandbox store has a question to put to the player. With no pop-up to show it, the answer
    // is no at once, so the purchase is not left waiting for a reply that cannot come.
    if (auto* sandbox = dynamic_cast<sandbox_store*>(service_.get()))
        sandbox->ask = [](const store_product& p) {
            if (pop_storeConfirm::instance)
                pop_storeConfirm::instance->open(p.title, p.localizedPriceString);
            else if (purchase_manager::instance)
                purchase_manager::instance->answerConfirm(false);
        };
    engine::log_info("store: provider " + std::string(service_->name()));
    // Comes after service_ is set, because initializeSucceeded reads the products through it.
    service_->initialize(*this);
}

void purchase_manager::answerConfirm(bool buy) {
    if (auto* sandbox = dynamic_cast<sandbox_store*>(service_.get())) sandbox->answer(buy);
}

// Raises OnInited only when the store is ready and somebody listens. It is called both from
// on_start and when the store reports ready, so the order of the two does not matter. If the store
// is ready before on_start, a listener present both times is called twice and must bear that.
void purchase_manager::checkInit() {
    if (service_ && service_->isInitialized() && OnInited.hasListeners()) OnInited.raise();
}

void purchase_manager::initializeSucceeded() {
    engine::log_info("store: ready");
    // Filled from empty, so a second ready report doubles nothing. ar_prod and ar_prodData share
    // their index, while dic_prodData finds the same price by name; of two products with one name
    // it keeps the later price.
    ar_prod.clear();
    ar_prodData.clear();
    dic_prodData.clear();
    for (const store_product& p : service_->products()) {
        ar_prod.push_back(p);
        ar_prodData.push_back(p.localizedPriceString);
        dic_prodData.insert_or_assign(p.name, p.localizedPriceString);
    }
    // A "noads" grant whose preference was lost is honoured again.
    if (storage::attached()) {
        for (const std::string& product : purchase_ledger::products(storage::data()))
            if (product == "noads" && !noAds()) storage::prefs().set_int(noAdsPref, 1);
    }
    checkInit();
}

// The order of the tests decides the answer: "l" while the store is not ready, "p" for an owned
// product that is not consumable, then the catalogue price, and empty text for a name the
// catalogue lacks. Callers have to tell the two letters from a price.
std::string purchase_manager::getLocalPrice(const std::string& prodName, bool isConsumable) const {
    if (!service_ || !service_->isInitialized()) return "l";
    if (!isConsumable && service_->isOwned(prodName)) return "p";
    if (auto it = dic_prodData.find(prodName); it != dic_prodData.end()) return it->second;
    return "";
}

// A store that is not ready, a product already owned or another open purchase ends this without an
// event, so a caller cannot count on an answer.
void purchase_manager::purchase(const std::string& code, bool isConsumable) {
    if (!service_ || !service_->isInitialized()) return;
    if (!isConsumable && service_->isOwned(code)) return;
    if (!purchasingCode_.empty()) {
        engine::log_info("store: " + code + " refused, the purchase of " + purchasingCode_ + " is still open");
        return;
    }
    // The code and the loading screen are set before the call, so a service that answers from
    // inside purchase finds both in place to be cleared.
    purchasingCode_ = code;
    showLoading(true);
    service_->purchase(code);
}

void purchase_manager::purchaseCompleted(const store_receipt& receipt) {
    if (receipt.product == purchasingCode_) purchasingCode_.clear();
    showLoading(false);
    // Listeners hear of new grants only; a transaction that was paid out before returns false and
    // raises nothing.
    if (getPurchaseReward(receipt)) OnPurchased.raise(receipt.product);
}

// Returns true only when this call saved the reward. Until the ledger is consulted nothing has
// been changed, and each refusal up to there leaves the receipt unacknowledged.
bool purchase_manager::getPurchaseReward(const store_receipt& receipt) {
    if (!storage::attached()) {
        engine::log_error("store: no save to grant " + receipt.product + " into; it stays with the store");
        return false;
    }
    if (!receipt_signer(storage::prefs()).verify(receipt)) {
        // The product name of a receipt that does not verify could be of any length, so the log
        // takes at most 64 characters of it.
        engine::log_warning("store: a receipt for \"" + receipt.product.substr(0, 64) +
                            "\" does not verify; nothing granted");
        return false;
    }
    if (!isKnownProduct(receipt.product)) {
        engine::log_warning("store: product \"" + receipt.product +
                            "\" is not one the game rewards; nothing granted");
        return false;
    }
    engine::kv_store& data = storage::data();
    const bool isNoAds = receipt.product == "noads";
    if (purchase_ledger::has(data, receipt.transactionId)) {
        engine::log_info("store: transaction " + receipt.transactionId + " was granted before; not again");
        // Owning it again is no second grant: a restored "noads" keeps its preference.
        if (isNoAds && !noAds()) storage::prefs().set_int(noAdsPref, 1);
        // Acknowledged again because the first time may have been missed, for example when the
        // game stopped between the commit and the call.
        service_->acknowledge(receipt);
        return false;
    }
    const std::int64_t amount = rewardOf(receipt.product);
    bool saved = false;
    {
        // The balance and the ledger entry go into one transaction. For "dia2", either 6600 is
        // added and the id recorded, or neither happens; the reward without the entry could be
        // paid twice, and the entry without the reward would block it for good.
        engine::kv_store::transaction grant(data);
        if (amount > 0 && receipt.product.find("dia") != std::string::npos)
            DataBase::dia(currency::add(DataBase::dia(), amount));
        // The result can be ignored here: a failed write fails the whole transaction, which shows
        // in what commit returns.
        purchase_ledger::write(data, receipt, unixNow());
        saved = grant.commit();
    }
    if (!saved) {
        engine::log_error("store: the grant of " + receipt.product + " could not be saved; nothing granted");
        tell("msg_purchaseSaveFail");
        return false;
    }
    // The preference is outside the data transaction, so it is set only after the commit. If the
    // game stops in between, initializeSucceeded finds the ledger entry and sets it at a later
    // start.
    if (isNoAds) storage::prefs().set_int(noAdsPref, 1);
    // Must follow the commit: acknowledging first would tell the store the purchase was delivered
    // even when the save then fails.
    service_->acknowledge(receipt);
    if (amount > 0 && receipt.product.find("dia") != std::string::npos)
        ui_log::write("<sprite name=dia> x" + std::to_string(amount), {1, 0, 1, 1});
    return true;
}

void purchase_manager::purchaseFailed(const std::string& product, bool cancelled) {
    if (product == purchasingCode_) purchasingCode_.clear();
    showLoading(false);
    engine::log_info("store: purchase of " + product + (cancelled ? " cancelled" : " failed"));
    // Cancelling is the player's own choice, so only a real failure brings up a message.
    if (!cancelled) tell("msg_purchaseFail");
}

// Clearing the code lets the player buy something else while this purchase is pending. Its later
// receipt needs no matching code, since purchaseCompleted grants by the receipt alone.
void purchase_manager::purchaseDeferred(const std::string& product) {
    if (product == purchasingCode_) purchasingCode_.clear();
    showLoading(false);
    engine::log_info("store: purchase of " + product + " deferred");
}

void purchase_manager::restorePurchases() {
    if (service_) service_->restore();
}

void purchase_manager::restoreCompleted() {
    engine::log_info("store: restore done");
    if (pop_message::instance) pop_message::instance->open("Success\nRestore Success");
}

void purchase_manager::restoreFailed() {
    engine::log_info("store: restore failed");
    if (pop_message::instance) pop_message::instance->open("Fail\nRestore Fail");
}

void purchase_manager::showLoading(bool on) {
    if (!ui_screenLoading::instance) return;
    if (on)
        ui_screenLoading::instance->show();
    else
        ui_screenLoading::instance->hide();
}

// Takes a localisation code and looks the text up, unlike the restore messages above, which are
// passed to the pop-up as they stand.
void purchase_manager::tell(const std::string& code) {
    if (pop_message::instance) pop_message::instance->open(localStr::getStr(code));
}

} // namespace kolva
