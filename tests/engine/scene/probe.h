/*
 * Records component callbacks as "label:event" strings in one list, so a test can check which ran
 * and in what order. Each override hands its event name to note(), and entries() later filters
 * what has gathered. The list outlives any one scene, so a test has to clear it before the stretch
 * it wants to measure.
 */
#pragma once
// A test component that writes its callbacks into a shared journal.
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace kolva_test {

// Being inline, the function shares one static list among all the test sources that include it.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class probe : public engine::component {
    KOLVA_COMPONENT(probe)
public:
    enum class en_kind { phy, fire, water };
    KOLVA_ENUM_NAMES(en_kind, {"phy", en_kind::phy}, {"fire", en_kind::fire}, {"water", en_kind::water})

    probe() = default;
    explicit probe(std::string l) : label(std::move(l)) {}

    std::string label = "probe";
    int power = 1;
    en_kind kind = en_kind::phy;
    engine::object_ref target;
    int hits = 0;
    int updates = 0;

    void hit(int amount) { hits += amount; }
    void ping() { journal().push_back(label + ":ping"); }

    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_start() override { note("start"); }
    void on_fixed_update() override { note("fixed"); }
    // The count is kept apart from the journal, so clearing the journal does not reset it.
    void on_update() override {
        ++updates;
        note("update");
    }
    void on_late_update() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }

private:
    // The label is read at call time, so renaming a probe changes only its later entries.
    void note(const char* what) { journal().push_back(label + ":" + what); }
};

// Built on the first call; later calls return the same object.
inline const engine::class_desc& probe::static_desc() {
    static const engine::class_desc d = engine::describe<probe>("probe")
                                            .base<engine::component>()
                                            .field("label", &probe::label)
                                            .field("power", &probe::power)
                                            .field("kind", &probe::kind)
                                            .reference("target", &probe::target)
                                            .op("hit", &probe::hit)
                                            .op("ping", &probe::ping)
                                            .done();
    return d;
}

inline void register_probe() { engine::class_registry::add(probe::static_desc()); }

// Only the entries with the given suffix (":update", ":start", ...) or prefix, in order.
inline std::vector<std::string> entries(const std::string& part) {
    std::vector<std::string> out;
    // The part may match anywhere: "p1" also picks "p10:update", and an empty part picks every
    // entry.
    for (const auto& e : journal())
        if (e.find(part) != std::string::npos) out.push_back(e);
    return out;
}

} // namespace kolva_test
