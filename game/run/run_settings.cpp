/*
 * Resolves where content is read from; a folder named in the settings is used without checking it
 * exists.
 */
#include "game/run/run_settings.h"

#include "engine/scene/content.h"

namespace kolva {

std::filesystem::path content_root_of(const run_settings& s, const char* argv0) {
    return s.content_dir.empty() ? engine::default_content_root(argv0, KOLVA_SOURCE_CONTENT)
                                 : std::filesystem::path(s.content_dir);
}

} // namespace kolva
