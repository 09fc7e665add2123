#pragma once
// The ledger of granted purchases, in the data save file: one record per store transaction id
// ("purchase_" + id, with the product and the time of the grant). The grant of a purchase writes its entry in
// the same store transaction as the reward, so a transaction id in the ledger has been paid out and is never
// paid out again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/store_service.h"

namespace engine {
class kv_store;
}

namespace kolva {

class purchase_ledger {
public:
    static constexpr std::string_view keyPrefix = "purchase_";

    static bool has(const engine::kv_store& data, std::string_view transactionId);
    // Writes the entry; false when the write failed (inside a transaction, the transaction fails too).
    static bool write(engine::kv_store& data, const store_receipt& receipt, std::int64_t unixTime);
    // The products of every entry, in key order.
    static std::vector<std::string> products(const engine::kv_store& data);
};

} // namespace kolva
