/*
 * Picks the folder for the game's data from an explicit choice or the environment, then makes sure
 * it exists. The choice is kept apart from the environment and disk access, so it depends on its
 * arguments alone.
 */
#include "engine/store/data_dir.h"

#include "engine/store/store_error.h"

#include <cstdlib>
#include <system_error>

namespace engine {

std::filesystem::path data_dir_for(const std::filesystem::path& explicit_dir, const char* xdg_data_home,
                                   const char* home) {
    if (!explicit_dir.empty()) return explicit_dir;
    // An empty variable is not an absolute path, so it falls through to HOME just as an unset one
    // does.
    if (xdg_data_home && std::filesystem::path(xdg_data_home).is_absolute())
        return std::filesystem::path(xdg_data_home) / "kolva";
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "kolva";
    return {};
}

std::filesystem::path resolve_data_dir(const std::filesystem::path& explicit_dir) {
    const std::filesystem::path dir =
        data_dir_for(explicit_dir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dir.empty()) throw store_error("no data directory: give --data-dir DIR, or set XDG_DATA_HOME or HOME");
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(dir, error);
    if (error) throw store_error("cannot create the data directory \"" + dir.string() + "\": " + error.message());
    if (!std::filesystem::is_directory(dir, error))
        throw store_error("the data directory \"" + dir.string() + "\" is not a folder");
    return dir;
}

} // namespace engine
