#include "engine/core/random.h"

#include "engine/core/current.h"

namespace engine {
namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void random_source::reseed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& s : s_) s = splitmix(x);
}

// xoshiro256**
std::uint64_t random_source::next_u64() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double random_source::unit() { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }

float random_source::range(float a, float b) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    const float t = static_cast<float>(next_u64() >> 40) / 16777215.0f;
    return a + (b - a) * t;
}

int random_source::range_int(int a, int b) {
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = next_u64();
    while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r % span));
}

random_source& shared_random() {
    static random_source source(1);
    return source;
}

// A fresh run, or test, draws from the start of the default sequence until it seeds its own.
KOLVA_RESET_STATICS(reset_shared_random) { shared_random().reseed(1); }

} // namespace engine
