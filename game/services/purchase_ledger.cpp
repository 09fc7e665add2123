/*
 * Keeps one record per granted transaction, in a store where only the key prefix tells these
 * records from other keys.
 */
#include "game/services/purchase_ledger.h"

#include "engine/store/kv_store.h"
#include "engine/store/store_error.h"

namespace kolva {

namespace {
std::string keyOf(std::string_view transactionId) {
    return std::string(purchase_ledger::keyPrefix) + std::string(transactionId);
}
} // namespace

bool purchase_ledger::has(const engine::kv_store& data, std::string_view transactionId) {
    return data.has_key(keyOf(transactionId));
}

bool purchase_ledger::write(engine::kv_store& data, const store_receipt& receipt, std::int64_t unixTime) {
    try {
        data.set_record(keyOf(receipt.transactionId), {{"product", receipt.product}, {"time", unixTime}});
    } catch (const engine::store_write_error&) {
        return false; // logged by the store; inside a transaction the failure dooms it instead
    }
    return true;
}

// A product granted under two transaction ids is listed twice.
std::vector<std::string> purchase_ledger::products(const engine::kv_store& data) {
    std::vector<std::string> out;
    for (const std::string& key : data.keys()) {
        // A search backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (key.rfind(keyPrefix, 0) != 0) continue;
        const engine::record r = data.get_record(key);
        // An entry without a text product is passed over here, though has() still counts its
        // transaction as granted.
        if (auto it = r.find("product"); it != r.end())
            if (const auto* s = std::get_if<std::string>(&it->second)) out.push_back(*s);
    }
    return out;
}

} // namespace kolva
