#pragma once
// The content check of what content names and the game follows while it runs: the maps it moves to, the
// scenes it loads, the templates a map spawns, the sprites and sounds templates and tables name. Each
// missing, misplaced or undecodable target is reported at the file and line that names it.
#include <string>

namespace engine {
class content_library;
}

namespace kolva {

class content_report;

// Every template, scene and screen: the map of each portal, the scene of each scene loader, the templates
// of each map's ar_monPre (inside the content folder, a file and not a folder), sprites and sound clips;
// and the maps the game moves to by code: the town, a dungeon per drop-weight row, an arena per step.
void check_references(const engine::content_library& content, content_report& report);

// A sprite ("sprite/...") named at file:line: a PNG inside the content folder that decodes.
void check_sprite(const engine::content_library& content, const std::string& sprite, const std::string& file,
                  int line, content_report& report);

} // namespace kolva
