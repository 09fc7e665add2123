#pragma once
// SHA-256 (FIPS 180-4) and HMAC-SHA-256 (RFC 2104), for signing small records such as store receipts, and a
// comparison of digests whose time does not depend on where they differ.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

using sha256_digest = std::array<std::uint8_t, 32>;

// The hash of data, fed in any number of pieces.
class sha256 {
public:
    sha256();
    void update(std::span<const std::uint8_t> data);
    void update(std::string_view data);
    // The digest of everything fed; the object must not be fed again afterwards.
    sha256_digest finish();

private:
    void block(const std::uint8_t* p);
    std::array<std::uint32_t, 8> h_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0; // bytes fed
};

sha256_digest sha256_of(std::string_view data);
sha256_digest hmac_sha256(std::span<const std::uint8_t> key, std::string_view message);
// Lower-case hexadecimal digits, two per byte.
std::string to_hex(std::span<const std::uint8_t> bytes);
// Whether a and b are equal, looking at every byte of both whatever they hold (equal lengths are not secret).
bool equal_in_constant_time(std::string_view a, std::string_view b);

} // namespace engine
