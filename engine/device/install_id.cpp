#include "engine/device/install_id.h"

#include <random>

#include "engine/store/kv_store.h"

namespace engine {

bool is_install_id(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string make_install_id() {
    // Not the game's seeded source: two installs with the same seed must not share an id.
    std::random_device device;
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (int i = 0; i < 8; ++i) {
        std::uint32_t word = device();
        for (int k = 0; k < 4; ++k) {
            id.push_back(hex[word & 0xf]);
            word >>= 4;
        }
    }
    return id;
}

std::string install_id(kv_store& prefs) {
    std::string id = prefs.get_string(install_id_key);
    if (is_install_id(id)) return id;
    id = make_install_id();
    prefs.set_string(install_id_key, id);
    return id;
}

} // namespace engine
