#pragma once
// The id of this install of the game: 32 random lower-case hexadecimal digits, made the first time it is
// asked for and kept in the preferences, so it stays the same from launch to launch and goes with them. It
// is the game's own: no machine-wide identifier is read.
#include <string>

namespace engine {

class kv_store;

// The preferences key it is kept under.
inline constexpr const char* install_id_key = "installId";

// The id kept in prefs, made and stored first when there is none (or the stored one is not 32 hexadecimal
// digits).
std::string install_id(kv_store& prefs);
// A fresh random id from the system's random device.
std::string make_install_id();
bool is_install_id(const std::string& id);

} // namespace engine
