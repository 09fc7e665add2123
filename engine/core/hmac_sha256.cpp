/*
 * Computes SHA-256 digests from data fed in pieces and builds keyed HMAC digests from two such
 * runs, with helpers to print and compare results. Fed bytes pass through update(), which hands
 * full 64-byte blocks to block() and keeps the remainder in buffer_. finish() sends its padding
 * down the same path and then writes out the state words in h_. One object serves one message:
 * construct it, update it as often as needed, finish it once.
 */
#include "engine/core/hmac_sha256.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::array<std::uint32_t, 64> round_constants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

} // namespace

sha256::sha256()
    : h_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

// Mixes the 64 bytes at p into h_. Words are assembled byte by byte, highest first, so the host's
// byte order does not matter and p needs no alignment.
void sha256::block(const std::uint8_t* p) {
    std::array<std::uint32_t, 64> w{};
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t{p[4 * i]} << 24 | std::uint32_t{p[4 * i + 1]} << 16 |
               std::uint32_t{p[4 * i + 2]} << 8 | std::uint32_t{p[4 * i + 3]};
    // Each new word draws on those 2, 7, 15 and 16 places back, so the table must be filled
    // upwards: w[16] comes from w[14], w[9], w[1] and w[0].
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
        const std::uint32_t ch = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + ch + round_constants[i] + w[i];
        const std::uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
        const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + maj;
        // The shift runs from h down to a so that each variable takes its neighbour's old value
        // before that is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
    h_[5] += f;
    h_[6] += g;
    h_[7] += h;
}

void sha256::update(std::span<const std::uint8_t> data) {
    length_ += data.size();
    std::size_t i = 0;
    // Bytes left from an earlier call go first. With 60 buffered and 10 fed, 4 complete the block
    // and the other 6 end up in the buffer.
    if (buffered_ > 0) {
        const std::size_t take = std::min(data.size(), buffer_.size() - buffered_);
        std::copy_n(data.begin(), take, buffer_.begin() + static_cast<std::ptrdiff_t>(buffered_));
        buffered_ += take;
        i = take;
        // Without this return the last line of the method would set buffered_ to 0 and forget the
        // bytes just stored.
        if (buffered_ < buffer_.size()) return;
        block(buffer_.data());
        buffered_ = 0;
    }
    for (; i + 64 <= data.size(); i += 64) block(data.data() + i);
    std::copy(data.begin() + static_cast<std::ptrdiff_t>(i), data.end(), buffer_.begin());
    buffered_ = data.size() - i;
}

void sha256::update(std::string_view data) {
    update(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

sha256_digest sha256::finish() {
    // Taken before padding, because update() counts the padding bytes into length_ too. A 3-byte
    // message records 24 bits and gets 0x80, 52 zeros and 8 length bytes, one block in all; a
    // 56-byte one spills into a second.
    const std::uint64_t bits = length_ * 8;
    // 0x80, zeros to 56 bytes modulo 64, then the length in bits, big-endian.
    const std::uint8_t one = 0x80;
    update(std::span(&one, 1));
    const std::uint8_t zero = 0;
    while (buffered_ != 56) update(std::span(&zero, 1));
    std::array<std::uint8_t, 8> tail{};
    for (int i = 0; i < 8; ++i) tail[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    update(tail);
    sha256_digest out{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<std::uint8_t>(h_[i] >> (24 - 8 * j));
    return out;
}

sha256_digest sha256_of(std::string_view data) {
    sha256 h;
    h.update(data);
    return h.finish();
}

sha256_digest hmac_sha256(std::span<const std::uint8_t> key, std::string_view message) {
    // A key longer than a block is hashed first; a shorter one is padded with zeros.
    std::array<std::uint8_t, 64> k{};
    // A key of exactly 64 bytes is used as it is; a hashed one fills 32 bytes and leaves the rest
    // zero.
    if (key.size() > k.size()) {
        sha256 h;
        h.update(key);
        const sha256_digest d = h.finish();
        std::copy(d.begin(), d.end(), k.begin());
    } else {
        std::copy(key.begin(), key.end(), k.begin());
    }
    std::array<std::uint8_t, 64> pad{};
    for (std::size_t i = 0; i < k.size(); ++i) pad[i] = k[i] ^ 0x36;
    sha256 inner;
    inner.update(pad);
    inner.update(message);
    const sha256_digest inner_digest = inner.finish();
    for (std::size_t i = 0; i < k.size(); ++i) pad[i] = k[i] ^ 0x5c;
    sha256 outer;
    outer.update(pad);
    outer.update(inner_digest);
    k.fill(0);
    pad.fill(0);
    return outer.finish();
}

std::string to_hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        s.push_back(digits[b >> 4]);
        s.push_back(digits[b & 15]);
    }
    return s;
}

bool equal_in_constant_time(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Differing bits gather here and are never cleared, so one unequal pair anywhere keeps the
    // result from being 0.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

} // namespace engine
