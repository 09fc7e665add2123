#pragma once
// Where the game keeps its stores: the folder given with --data-dir, else $XDG_DATA_HOME/kolva, else
// $HOME/.local/share/kolva.
#include <filesystem>

namespace engine {

// The data directory for these settings, without touching the disk. XDG_DATA_HOME counts only when it is an
// absolute path; an unset variable is null. Empty when nothing applies.
std::filesystem::path data_dir_for(const std::filesystem::path& explicit_dir, const char* xdg_data_home,
                                   const char* home);

// data_dir_for with the process environment; creates the folder with its parents. Throws store_error with a
// one-line reason when there is no data directory or it cannot be created.
std::filesystem::path resolve_data_dir(const std::filesystem::path& explicit_dir = {});

} // namespace engine
