/*
 * Keeps a list of named calls in the order they arrive, each paired with the time its component's
 * clock shows at that moment. The public operations all go through one private helper, and the
 * class description ties each to a string, so a caller holding only an event's name can reach it.
 * Tests then read the list back by name and empty it between cases.
 */
#pragma once
// A test component with the operations that animation events name; it notes each call with the game time.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace kolva_test {

class event_log : public engine::component {
    KOLVA_COMPONENT(event_log)
public:
    std::vector<std::pair<std::string, double>> calls; // name, game time

    int count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.first == name; }));
    }
    // Times come out in call order, unsorted; a name never noted gives an empty list.
    std::vector<double> times(const std::string& name) const {
        std::vector<double> out;
        for (const auto& c : calls)
            if (c.first == name) out.push_back(c.second);
        return out;
    }
    void clear() { calls.clear(); }

    void Attack() { note("Attack"); }
    void Step() { note("Step"); }
    void Late() { note("Late"); }
    void hit() { note("hit"); }

private:
    void note(const char* name) { calls.emplace_back(name, clock().time); }
};

// Built on the first call and kept until the program ends, so the returned reference stays valid.
inline const engine::class_desc& event_log::static_desc() {
    static const engine::class_desc d = engine::describe<event_log>("event_log")
                                            .base<engine::component>()
                                            .op("Attack", &event_log::Attack)
                                            .op("Step", &event_log::Step)
                                            .op("Late", &event_log::Late)
                                            .op("hit", &event_log::hit)
                                            .done();
    return d;
}

} // namespace kolva_test
