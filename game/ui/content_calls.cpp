/*
 * Finds operation and member names in the content that no class or target object answers to. check
 * builds the scene objects and templates into a scratch scene while a build observer notes the
 * file and line of the components, then walks the trees and tests the calls of buttons, toggles,
 * text inputs and back key lists, and the names of bound texts. The walk has to wait until the
 * scene files are built, since target paths are looked up among their objects. Animation events
 * are tested last, from the loaded controllers. Problems go to the caller's sink, argument
 * conversions to the diagnostics.
 */
#include "game/ui/content_calls.h"

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "engine/anim/anim_controller.h"
#include "engine/core/diagnostics.h"
#include "engine/scene/build_origin.h"
#include "engine/scene/content.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "game/ui/androidEscapeFunc.h"
#include "game/ui/bound_value.h"
#include "game/ui/tx_custom_base.h"

namespace kolva {
namespace {

using engine::component;
using engine::game_object;

// Holds what the build gathers and the walk needs. It keeps a reference to the sink, not a copy,
// and its origins are keyed by component address, so both the sink and the scratch scene must live
// as long as the checks run.
struct checker {
    explicit checker(const content_calls::problem_sink& r) : report(r) {}
    const content_calls::problem_sink& report;
    std::map<const component*, engine::build_origin> origins;
    game_object* scenes = nullptr; // the objects of the scene files, where target paths lead

    // A scene that places a template reports the template's problems again: each is told once.
    mutable std::set<std::tuple<std::string, int, std::string>> told;

    void problem(const component& c, const std::string& message) const {
        auto it = origins.find(&c);
        std::string file = it != origins.end() ? it->second.file : c.object().path();
        const int line = it != origins.end() ? it->second.line : 0;
        // told stores its own copy of the file name, so the name can be moved into the report
        // afterwards.
        if (told.emplace(file, line, message).second) report(std::move(file), line, message);
    }

    static bool has_op(const game_object& o, const std::string& op) {
        for (const auto& c : o.components())
            if (c->desc().find_op(op)) return true;
        return false;
    }

    // A documented form that is converted when the call is made (a number given to an operation that takes
    // a text): a note with the component's place, not a problem.
    void note(const component& c, const std::string& message) const {
        auto it = origins.find(&c);
        std::string file = it != origins.end() ? it->second.file : c.object().path();
        const int line = it != origins.end() ? it->second.line : 0;
        if (told.emplace(file, line, message).second) engine::report_diagnostic({std::move(file), line, message});
    }

    // A call of `op` by component c, on the object its target names (an object of the template, else a
    // scene path, else its own object).
    void check_call(const component& c, const std::string& op, engine::arg_kind given, const game_object* target,
                    const std::string& target_path) const {
        // An element without a method calls nothing, so there is nothing to test.
        if (op.empty()) return;
        const std::string who = c.desc().name + " \"" + op + "\"";
        // Tested first because it needs no target: a misspelt name that no class describes is
        // reported even when the target path cannot be resolved.
        if (!engine::class_registry::describes_op(op)) {
            problem(c, who + ": no class describes an operation \"" + op + "\"");
            return;
        }
        if (!target && !target_path.empty()) {
            target = scenes ? scenes->find(target_path) : nullptr;
            if (!target) return; // made by code at run time; the operation exists somewhere
        }
        if (!target) target = &c.object();
        // The name exists in some class by now; this asks whether the very object that receives
        // the call has a component with it.
        if (!has_op(*target, op)) {
            problem(c, who + ": " + target->name() + " has no component with that operation");
            return;
        }
        // Several components of the target may describe the operation with different argument
        // kinds, so the given kind is compared with each of them.
        for (const auto& tc : target->components())
            if (const engine::op_desc* o = tc->desc().find_op(op))
                if (std::string n = engine::lenient_arg_note(given, o->arg); !n.empty())
                    note(c, who + " on " + tc->desc().name + ": " + n);
    }

    void check_bound_text(const tx_custom_base& t) const {
        const component* cp = t.cp.get();
        // Tested before the early return below, so an unknown class name is reported even when the
        // text has no component bound.
        if (!t.cpType.empty() && !engine::class_registry::find(t.cpType))
            problem(t, "bound text: no class is named \"" + t.cpType + "\"");
        // Without a component or a member name there is no lookup to test.
        if (!cp || t.targetName.empty()) return;
        // The component's actual class is used, not cpType, so members added by a derived class
        // are found.
        const engine::class_desc& d = cp->desc();
        bool found = false;
        switch (t.type) {
        case tx_custom_base::en_type::field:
            found = d.find_field(t.targetName) != nullptr;
            break;
        case tx_custom_base::en_type::method:
            found = bound_value::has(d, bound_value::kind::method, t.targetName);
            break;
        case tx_custom_base::en_type::property:
            found = bound_value::has(d, bound_value::kind::property, t.targetName);
            break;
        }
        if (!found)
            problem(t, "bound text: " + d.name + " has no " + engine::enum_name(t.type) + " \"" + t.targetName +
                           "\"");
    }

    void check_tree(const game_object& o) const {
        for (const auto& up : o.components()) {
            const component& c = *up;
            // The kind passed on is what the element hands over: a whole number from buttons,
            // toggles and back key calls, a text from text inputs.
            if (const auto* b = dynamic_cast<const engine::button*>(&c))
                check_call(c, b->method, engine::arg_kind::whole, b->target.get(), b->target_path);
            else if (const auto* g = dynamic_cast<const engine::toggle*>(&c))
                check_call(c, g->method, engine::arg_kind::whole, g->target.get(), g->target_path);
            else if (const auto* i = dynamic_cast<const engine::text_input*>(&c))
                check_call(c, i->method, engine::arg_kind::text, i->target.get(), i->target_path);
            else if (const auto* f = dynamic_cast<const androidEscapeFunc*>(&c))
                for (const androidEscapeCall& call : f->func) {
                    // As the back key finds it: from this object or the nearest parent that has the path.
                    const game_object* t = nullptr;
                    // Follows the same search as androidEscapeFunc::targetOf and has to change
                    // together with it, or the check would judge another object than the one
                    // called.
                    for (const game_object* at = &c.object(); at && !call.target.empty() && !t; at = at->parent())
                        t = at->find(call.target);
                    // Passing the null on would make check_call fall back to the component's own
                    // object and judge the wrong one, so the call ends here.
                    if (!call.target.empty() && !t) {
                        problem(c, "back key: no object \"" + call.target + "\" to call");
                        continue;
                    }
                    check_call(c, call.method, engine::arg_kind::whole, t, call.target_path);
                }
            else if (const auto* t = dynamic_cast<const tx_custom_base*>(&c))
                check_bound_text(*t);
        }
        for (const game_object* ch : o.children()) check_tree(*ch);
    }
};

} // namespace

void content_calls::check(const engine::content_library& content, const problem_sink& report) {
    checker ck{report};
    // The observer writes into ck through a reference, and the one set before is kept to be put
    // back after the builds.
    const auto previous = engine::set_build_observer(
        [&](const component& c, const engine::build_origin& where) { ck.origins.emplace(&c, where); });
    engine::scene scratch(&content);
    game_object& holder = scratch.create("check");
    // Switched off before anything is built below it, so the built objects are not active in the
    // hierarchy.
    holder.set_active(false);
    game_object& scenes = scratch.create("scenes", &holder);
    ck.scenes = &scenes;
    std::vector<const game_object*> trees;
    // Builds the node at a JSON pointer within a file, such as "/objects/2"; an empty pointer
    // means the whole document. A node that throws is left out of trees, and the builds after it
    // go on.
    auto build = [&](const std::string& path, const std::string& pointer, game_object* parent) {
        try {
            trees.push_back(&scratch.instantiate_node(content.json(path), pointer, parent));
        } catch (const std::exception&) {
            // the template check reports it
        }
    };
    // The scene files first, so that templates' target paths find their objects.
    for (const auto& path : content.list("scene", ".json")) {
        // This try covers reading the file; a single object that fails is caught inside build, so
        // the remaining objects of the same scene are still built.
        try {
            const auto& doc = content.json(path);
            if (doc.root.is_object() && doc.root.contains("objects") && doc.root["objects"].is_array())
                for (std::size_t i = 0; i < doc.root["objects"].size(); ++i)
                    build(path, "/objects/" + std::to_string(i), &scenes);
        } catch (const std::exception&) {
        }
    }
    for (const auto& path : content.list("", ".json")) {
        // Scene files are already built above and animation files are read below as controllers;
        // settings are not built as objects at all.
        if (path.starts_with("settings/") || path.starts_with("scene/") || path.starts_with("anim/")) continue;
        build(path, "", &holder);
    }
    // Put back before ck goes out of scope, because the observer set above refers to it.
    engine::set_build_observer(previous);
    // Runs after all the builds, when the scene objects that target paths lead to are in place.
    for (const game_object* t : trees) ck.check_tree(*t);

    for (const auto& path : content.list("anim", ".json")) {
        try {
            const auto controller = engine::anim_controller::load(content, path);
            const auto& doc = content.json(path);
            for (std::size_t l = 0; l < controller.layers.size(); ++l)
                for (std::size_t s = 0; s < controller.layers[l].states.size(); ++s)
                    for (std::size_t e = 0; e < controller.layers[l].states[s].events.size(); ++e) {
                        const std::string& name = controller.layers[l].states[s].events[e].name;
                        // Nothing here ties a controller to an object, so an event passes as soon
                        // as some class describes its name.
                        if (engine::class_registry::describes_op(name)) continue;
                        // Points at the state, not the event: state 3 of layer 0 gives
                        // "/layers/0/states/3", so unknown events of one state share a line. This
                        // relies on the loaded layers and states keeping the order of the file.
                        const std::string at = "/layers/" + std::to_string(l) + "/states/" + std::to_string(s);
                        report(doc.file, doc.line_of(at),
                               "animation event \"" + name + "\": no class describes an operation of that name");
                    }
        } catch (const std::exception&) {
            // the template check reports it
        }
    }
}

} // namespace kolva
