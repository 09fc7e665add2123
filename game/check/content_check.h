#pragma once
// Checks of a content folder that report every problem found, each as `file:line: message`, rather than
// stopping at the first.
#include <string>
#include <vector>

namespace engine {
class content_error;
class content_library;
} // namespace engine

namespace kolva {

struct content_problem {
    std::string file; // the path inside the content folder, with extension
    int line = 0;     // 0 when no line can be told
    std::string message;

    // "file:line: message", or "file: message" without a line.
    std::string text() const;
};

class content_report {
public:
    void add(std::string file, int line, std::string message);
    void add(const engine::content_error& e);
    const std::vector<content_problem>& problems() const { return problems_; }
    bool empty() const { return problems_.empty(); }
    // Values the readers took though they were not in the expected form (not problems: the game reads them).
    void note(std::string file, int line, std::string message);
    const std::vector<content_problem>& notes() const { return notes_; }

private:
    std::vector<content_problem> problems_;
    std::vector<content_problem> notes_;
};

// The tables the game cannot start without: every XML table under data/ read through the record classes
// (the database's eight must be there), the grades and food slots the rules index by, the equipment drop
// weights (a row per dungeon with a number in each grade's column), the nickname table and the localisation
// table named by the game scene, with a line per language.
void check_tables(const engine::content_library& content, content_report& report);

// Everything: the tables as above and more on them (a row longer than its header, a name used twice, the
// equipment, food and drop weights every grade needs), the settings, every template, scene and animation
// controller, and a text in every language for each code the content and the game's code use. What the
// readers took leniently on the way becomes the report's notes.
void check_content(const engine::content_library& content, content_report& report);

} // namespace kolva
