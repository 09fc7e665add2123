#pragma once
// Signs and checks store receipts with HMAC-SHA-256 under a key made once per install from the system's
// random source and kept in the preferences ("store_receiptKey", hexadecimal). The key is never logged and
// never shown; a key that reads damaged is replaced, which only makes older receipts fail to verify.
//
// A payload reads "kolva-receipt/1;product=<code>;transaction=<id>;time=<unix seconds>". Codes and ids are
// 1 to 64 characters of letters, digits, '.', '_' and '-'.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/store_service.h"

namespace engine {
class kv_store;
}

namespace kolva {

class receipt_signer {
public:
    static constexpr std::string_view keyPref = "store_receiptKey";

    // The install's key from these preferences, made and saved there when missing or damaged.
    explicit receipt_signer(engine::kv_store& prefs);

    // A receipt for a product and transaction, signed.
    store_receipt sign(std::string_view product, std::string_view transactionId, std::int64_t unixTime) const;
    // The signature matches the payload, and the payload names the receipt's product and transaction.
    bool verify(const store_receipt& receipt) const;
    // Whether text may stand as a product code or transaction id.
    static bool isSafeId(std::string_view text);

private:
    std::array<std::uint8_t, 32> key_{};
    std::string mac(std::string_view payload) const;
};

} // namespace kolva
