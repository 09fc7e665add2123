#include "game/check/check_command.h"

#include <filesystem>
#include <iostream>

#include "engine/scene/content.h"
#include "game/check/content_check.h"
#include "game/check/layout_check.h"
#include "game/game_classes.h"

namespace kolva {

int run_check_content(const run_settings& o, const check_settings& what, const char* argv0) {
    const std::filesystem::path root = content_root_of(o, argv0);
    if (!std::filesystem::is_directory(root)) {
        std::cerr << "kolva: no content folder at " << root.string() << "\n";
        return 1;
    }
    register_game_classes();
    const engine::content_library content(root);
    content_report report;
    check_content(content, report);
    if (what.layout && report.empty()) {
        // Screens are laid out by running the game, which needs sound content; any problem above comes first.
        for (const layout_problem& p : layout_check(o, argv0, {what.text_scale / 100.0f, {}}).run())
            report.add(p.file, p.line, p.screen + " [" + p.language + "]: " + p.message);
    }
    // Values the game reads though they are not written as expected: listed, not counted as problems.
    for (const content_problem& p : report.notes()) std::cerr << p.text() << "\n";
    for (const content_problem& p : report.problems()) std::cerr << p.text() << "\n"; // escaped as it is made
    if (!report.empty()) {
        const std::size_t n = report.problems().size();
        std::cerr << "kolva: " << n << (n == 1 ? " problem" : " problems") << " in " << root.filename().string()
                  << "/\n";
        return 1;
    }
    std::cout << "content is sound\n";
    return 0;
}

} // namespace kolva
