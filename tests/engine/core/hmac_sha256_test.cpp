// SHA-256 against the FIPS 180-4 examples and HMAC-SHA-256 against RFC 4231: the store's receipts are only
// as trustworthy as these.
#include "engine/core/hmac_sha256.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string hex(const engine::sha256_digest& d) { return engine::to_hex(d); }

// Each input is hashed in one call and again through repeated updates; both must give the same
// digest, so how a caller splits its data cannot matter.
TEST(sha256, known_digests_whole_and_fed_in_odd_pieces) {
    struct known {
        std::string input;
        const char* digest;
    };
    // The third input is 56 bytes long: with the padding byte and the 8-byte length it no longer
    // fits one 64-byte block, so the padding runs into a second.
    const known cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const known& c : cases) {
        // Cut to 20 characters so that a failure on the million-letter input does not print all of
        // it.
        SCOPED_TRACE(c.input.substr(0, 20));
        EXPECT_EQ(hex(engine::sha256_of(c.input)), c.digest);
        // Pieces of 1, 7, 63 and 64 bytes cross every block boundary differently.
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{63}, std::size_t{64}}) {
            // The million letters would take 1,000,000 updates in pieces of 1 and 142,858 in
            // pieces of 7, so that input is fed only in pieces of 63 and 64.
            if (c.input.size() > 10'000 && piece < 63) continue;
            engine::sha256 h;
            for (std::size_t i = 0; i < c.input.size(); i += piece)
                h.update(std::string_view(c.input).substr(i, piece));
            EXPECT_EQ(hex(h.finish()), c.digest) << "in pieces of " << piece;
        }
    }
}

// HMAC pads a key shorter than the 64-byte block with zeros and first hashes a longer one. The
// keys of 20 and 4 bytes take the first way, the key of 131 bytes the second.
TEST(hmac_sha256, rfc4231_cases_with_short_and_long_keys) {
    struct known {
        std::vector<std::uint8_t> key;
        std::string message;
        const char* mac;
    };
    const known cases[] = {
        {std::vector<std::uint8_t>(20, 0x0b), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {{'J', 'e', 'f', 'e'},
         "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::vector<std::uint8_t>(20, 0xaa), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {std::vector<std::uint8_t>(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const known& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 20));
        EXPECT_EQ(hex(engine::hmac_sha256(c.key, c.message)), c.mac);
    }
}

// The unequal pairs differ in the last character, in the first, and in length, so a comparison
// that skipped either end or stopped at the shorter text would fail here.
TEST(hmac_sha256, constant_time_comparison_answers_like_equality) {
    EXPECT_TRUE(engine::equal_in_constant_time("", ""));
    EXPECT_TRUE(engine::equal_in_constant_time("a1b2", "a1b2"));
    EXPECT_FALSE(engine::equal_in_constant_time("a1b2", "a1b3"));
    EXPECT_FALSE(engine::equal_in_constant_time("b1b2", "a1b2"));
    EXPECT_FALSE(engine::equal_in_constant_time("a1b2", "a1b"));
}

} // namespace
