/*
 * Creates uniquely named scratch folders and deletes them with their contents.
 */
#include "engine/store/temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

std::filesystem::path make_temp_folder(std::string_view prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) throw std::runtime_error("no temporary folder: " + ec.message());
    // mkdtemp overwrites the X's in place, so it needs a writable buffer, which then holds the
    // real name.
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder in " + base.string() + ": " +
                                 std::strerror(errno));
    return pattern;
}

temp_folder::~temp_folder() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace engine
