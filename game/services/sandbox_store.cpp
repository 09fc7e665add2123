/*
 * Sells a fixed catalogue after a pretended connection delay and keeps its sales as signed
 * receipts in two preference lists. A purchase asks the player through ask, answer records the
 * sale and reports it, and acknowledge strikes it from the pending list. Receipts still pending
 * are reported again after the next connection, while owned ones stay for restore. update must be
 * called regularly, since it drives the connection and delivers the queued events.
 */
#include "game/services/sandbox_store.h"

#include "engine/store/store_error.h"
#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <utility>

#include "engine/core/hmac_sha256.h"
#include "engine/core/log.h"
#include "engine/store/kv_store.h"

namespace kolva {

// Yields null for an unknown name, and for every name while products() is still empty. The pointer
// leads into that list and lasts only as long as the list is unchanged.
const store_product* store_service::product(std::string_view name) const {
    for (const store_product& p : products())
        if (p.name == name) return &p;
    return nullptr;
}

sandbox_store::sandbox_store(engine::kv_store& prefs, std::vector<store_product> catalogue, double initDelay)
    : prefs_(prefs), signer_(prefs), catalogue_(std::move(catalogue)), untilReady_(initDelay) {}

void sandbox_store::initialize(store_events& events) {
    events_ = &events;
    // Once connected, a further call only changes the listener; it neither waits again nor repeats
    // the pending receipts.
    connecting_ = !initialized_;
}

const std::vector<store_product>& sandbox_store::products() const {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::vector<store_product> none;
    return initialized_ ? catalogue_ : none;
}

bool sandbox_store::isOwned(std::string_view product) const {
    const std::vector<store_receipt> owned = readList(ownedPref);
    return std::any_of(owned.begin(), owned.end(), [&](const store_receipt& r) { return r.product == product; });
}

void sandbox_store::purchase(std::string_view product) {
    const std::string name(product);
    // Refusals are queued, so purchaseFailed arrives from a later update and not from inside
    // purchase(). The lambda holds its own copy of the name, as the caller's view may be gone by
    // then.
    const auto fail = [this, name] {
        queued_.push_back([this, name] {
            if (events_) events_->purchaseFailed(name, false);
        });
    };
    const store_product* p = store_service::product(product);
    if (!initialized_ || !question_.empty() || !p || (!p->consumable && isOwned(product)) || !ask) {
        if (!ask) engine::log_warning("store: no confirmation box to ask the player with");
        fail();
        return;
    }
    // Set before asking, so an ask that answers on the spot finds its question open.
    question_ = name;
    ask(*p);
}

const store_product* sandbox_store::question() const {
    return question_.empty() ? nullptr : store_service::product(question_);
}

void sandbox_store::answer(bool buy) {
    if (question_.empty()) return;
    // Emptied before any callback: a second answer finds nothing to do, and the listener may start
    // another purchase straight away.
    const std::string name = std::exchange(question_, {});
    const store_product* p = store_service::product(name);
    if (!buy || !p) {
        // Declining counts as cancelled; a product no longer found is reported as a plain failure.
        if (events_) events_->purchaseFailed(name, !buy);
        return;
    }
    std::random_device device;
    // 12 bytes make 24 hexadecimal digits, so with "sandbox-" the id is 32 characters, within the
    // 64 that receipt_signer::isSafeId allows.
    std::array<std::uint8_t, 12> id{};
    for (std::size_t i = 0; i < id.size(); i += 4) {
        const std::uint32_t word = device();
        for (std::size_t j = 0; j < 4; ++j) id[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const store_receipt receipt = signer_.sign(name, "sandbox-" + engine::to_hex(id), now);
    // Sold only once the store's own records hold it: a sale it could not record is no sale.
    std::vector<store_receipt> pendingList = readList(pendingPref);
    pendingList.push_back(receipt);
    std::vector<store_receipt> owned = readList(ownedPref);
    if (!p->consumable) owned.push_back(receipt);
    bool recorded = false;
    {
        // Both lists go in together, so a non-consumable is never recorded as owned without its
        // pending receipt. The block ends the transaction before purchaseCompleted runs, because
        // the listener may open one of its own to grant the reward.
        engine::kv_store::transaction sale(prefs_);
        writeList(pendingPref, pendingList);
        if (!p->consumable) writeList(ownedPref, owned);
        recorded = sale.commit();
    }
    if (!recorded) {
        engine::log_warning("store: could not record the sale of " + name + "; nothing was charged");
        if (events_) events_->purchaseFailed(name, false);
        return;
    }
    if (events_) events_->purchaseCompleted(receipt);
}

void sandbox_store::acknowledge(const store_receipt& receipt) {
    std::vector<store_receipt> list = readList(pendingPref);
    const auto before = list.size();
    // Matches by transaction id alone, since a consumable can have several pending receipts for
    // one product. An id that is not there causes no write, and the owned list is left as it is.
    std::erase_if(list, [&](const store_receipt& r) { return r.transactionId == receipt.transactionId; });
    if (list.size() != before) writeList(pendingPref, list);
}

void sandbox_store::restore() {
    // Whether the store is ready is judged when this runs, not when restore is called. update
    // finishes connecting before it runs the queue, so a restore asked for early can still succeed
    // in that same update.
    queued_.push_back([this] {
        if (!events_) return;
        if (!initialized_) {
            events_->restoreFailed();
            return;
        }
        for (const store_receipt& r : readList(ownedPref)) events_->purchaseCompleted(r);
        events_->restoreCompleted();
    });
}

void sandbox_store::update(double realSeconds) {
    if (connecting_) {
        untilReady_ -= realSeconds;
        if (untilReady_ <= 0) {
            connecting_ = false;
            // Set before the events, so a listener can already read the products in
            // initializeSucceeded and while the old receipts come in.
            initialized_ = true;
            if (events_) events_->initializeSucceeded();
            // What was sold before and never acknowledged is handed over again.
            if (events_)
                for (const store_receipt& r : readList(pendingPref)) events_->purchaseCompleted(r);
        }
    }
    std::vector<std::function<void()>> now;
    // Takes the queue away before running it: an event that queues another leaves this loop's
    // vector alone, and the new one waits for the next update.
    now.swap(queued_);
    for (auto& f : now) f();
}

std::vector<store_receipt> sandbox_store::pending() const { return readList(pendingPref); }

// The fields are not escaped, so none may contain '|'. Ids that pass isSafeId cannot, nor can a
// payload built from them.
std::string sandbox_store::serialize(const store_receipt& r) {
    return r.product + "|" + r.transactionId + "|" + r.payload + "|" + r.signature;
}

bool sandbox_store::deserialize(std::string_view text, store_receipt& out) {
    std::string_view parts[4];
    for (int i = 0; i < 4; ++i) {
        const auto bar = text.find('|');
        // The first three parts must be followed by a bar and the fourth must not: "a|b|c" fails
        // at the third part and "a|b|c|d|e" at the fourth. out is left untouched on failure.
        if ((bar == std::string_view::npos) != (i == 3)) return false;
        parts[i] = text.substr(0, bar);
        if (bar != std::string_view::npos) text.remove_prefix(bar + 1);
    }
    out = {std::string(parts[0]), std::string(parts[1]), std::string(parts[2]), std::string(parts[3])};
    return true;
}

// Returns a fresh copy, so callers may loop over it while a listener's acknowledge rewrites the
// stored list. A damaged line is skipped and the others are kept; it leaves the preferences when
// the list is next written.
std::vector<store_receipt> sandbox_store::readList(std::string_view key) const {
    std::vector<store_receipt> out;
    for (const std::string& line : prefs_.get_string_list(key)) {
        store_receipt r;
        if (deserialize(line, r))
            out.push_back(std::move(r));
        else
            engine::log_warning("store: dropped a damaged record of " + std::string(key));
    }
    return out;
}

// Replaces the whole list under the key. A failed write becomes false instead of an exception, so
// it does not break off the caller.
bool sandbox_store::writeList(std::string_view key, const std::vector<store_receipt>& list) {
    std::vector<std::string> lines;
    lines.reserve(list.size());
    for (const store_receipt& r : list) lines.push_back(serialize(r));
    try {
        prefs_.set_string_list(key, lines);
    } catch (const engine::store_write_error&) {
        return false; // logged by the store
    }
    return true;
}

} // namespace kolva
