#pragma once
// Where the components a template builds come from: tools that check built trees (the content check) watch
// the building to tell each problem's file and line.
#include <functional>
#include <string>

namespace engine {

class component;

struct build_origin {
    std::string file; // the template's path inside the content folder, with extension
    int line = 1;     // the line of the component's entry
};

// Called for every component a template configures, after its fields are set (once more for an override
// of a placed template). Returns the previous observer; an empty one stops watching.
using build_observer = std::function<void(const component&, const build_origin&)>;
build_observer set_build_observer(build_observer observer);

} // namespace engine
