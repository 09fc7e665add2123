/*
 * Turns a product, transaction and time into a signed receipt and later decides whether such a
 * receipt is genuine. The constructor settles the key first, decoding the stored one or drawing a
 * new one, and signing and checking then run the same HMAC over the whole payload text. A receipt
 * therefore verifies only under the key that signed it.
 */
#include "game/services/receipt_signer.h"

#include "engine/store/store_error.h"
#include <random>

#include "engine/core/hmac_sha256.h"
#include "engine/core/log.h"
#include "engine/store/kv_store.h"

namespace kolva {

namespace {

constexpr std::string_view payloadHead = "kolva-receipt/1;";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value of "name=" in a payload of ';'-separated fields, or nothing.
bool field(std::string_view payload, std::string_view name, std::string_view& out) {
    while (!payload.empty()) {
        const auto end = payload.find(';');
        const std::string_view part = payload.substr(0, end);
        // The '=' straight after the name makes the match exact: looking for "product" passes over
        // "products=x". The size test comes first and keeps part[name.size()] in range.
        if (part.size() > name.size() && part.substr(0, name.size()) == name && part[name.size()] == '=') {
            out = part.substr(name.size() + 1);
            return true;
        }
        if (end == std::string_view::npos) break;
        payload.remove_prefix(end + 1);
    }
    return false;
}

} // namespace

receipt_signer::receipt_signer(engine::kv_store& prefs) {
    const std::string stored = prefs.get_string(keyPref);
    // 32 bytes need 64 digits; with any other length the loop never runs, so the index 2 * i + 1
    // stays inside the text.
    bool ok = stored.size() == key_.size() * 2;
    for (std::size_t i = 0; ok && i < key_.size(); ++i) {
        const int hi = hexDigit(stored[2 * i]), lo = hexDigit(stored[2 * i + 1]);
        ok = hi >= 0 && lo >= 0;
        if (ok) key_[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    if (ok) return;
    // An empty value is just a first run and gets no warning.
    if (!stored.empty())
        engine::log_warning("store: the receipt key in the preferences is damaged; making a new one");
    std::random_device device;
    // Overwrites all 32 bytes, including those already decoded from a damaged key. Each 32-bit
    // word fills four of them, low byte first.
    for (std::size_t i = 0; i < key_.size(); i += 4) {
        const std::uint32_t word = device();
        for (std::size_t j = 0; j < 4; ++j) key_[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    try {
        prefs.set_string(keyPref, engine::to_hex(key_));
    } catch (const engine::store_write_error&) {
        engine::log_warning("store: could not save the receipt key; receipts of this run will not verify later");
    }
}

bool receipt_signer::isSafeId(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

std::string receipt_signer::mac(std::string_view payload) const {
    return engine::to_hex(engine::hmac_sha256(key_, payload));
}

// Takes both names as given; one that isSafeId refuses still gets a receipt, but verify turns it
// down.
store_receipt receipt_signer::sign(std::string_view product, std::string_view transactionId,
                                   std::int64_t unixTime) const {
    store_receipt r;
    r.product = product;
    r.transactionId = transactionId;
    r.payload = std::string(payloadHead) + "product=" + r.product + ";transaction=" + r.transactionId +
                ";time=" + std::to_string(unixTime);
    r.signature = mac(r.payload);
    return r;
}

bool receipt_signer::verify(const store_receipt& receipt) const {
    // Safe names hold no ';' or '=', so a name such as "dia1;time=0" cannot pass for extra payload
    // fields.
    if (!isSafeId(receipt.product) || !isSafeId(receipt.transactionId)) return false;
    if (receipt.payload.size() > 512 || receipt.payload.substr(0, payloadHead.size()) != payloadHead) return false;
    if (!engine::equal_in_constant_time(mac(receipt.payload), receipt.signature)) return false;
    std::string_view product, transaction;
    const std::string_view body = std::string_view(receipt.payload).substr(payloadHead.size());
    // The signature covers only the payload, so the receipt's own fields are compared with it.
    // Changing product from "dia1" to "dia4" leaves the signature matching, but the payload still
    // says dia1 and the check fails.
    return field(body, "product", product) && field(body, "transaction", transaction) &&
           product == receipt.product && transaction == receipt.transactionId;
}

} // namespace kolva
