/*
 * Reads, writes and runs the calls of a back key list. A call comes in as a JSON object or as text
 * split at bars, and is written back as an object. At a press onBack takes the calls in order,
 * targetOf finds the object for one and ui_manager::invokeOn runs the method there. A call that
 * finds no object or no operation is logged, and the ones after it still run.
 */
#include "game/ui/androidEscapeFunc.h"

#include "engine/core/log.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/ui/ui_manager.h"

namespace engine {

template <> void json_read<kolva::androidEscapeCall>(const json& j, kolva::androidEscapeCall& v) {
    using codec_t = codec<kolva::androidEscapeCall>;
    if (j.is_string()) return codec_t::from_text(j.get<std::string>(), v);
    if (!j.is_object()) throw value_error("expected a " + codec_t::type_name());
    // Filled apart from v and moved into it at the end, so a call that is refused with a throw
    // leaves v as it was.
    kolva::androidEscapeCall out;
    for (const auto& [key, value] : j.items()) {
        if (key == "argument") {
            json_read(value, out.argument);
            continue;
        }
        std::string* slot = key == "target"        ? &out.target
                            : key == "target_path" ? &out.target_path
                            : key == "method"      ? &out.method
                                                   : nullptr;
        if (!slot)
            throw value_error("unknown key \"" + key + "\" (a call has target, target_path, method, argument)");
        if (!value.is_string()) throw value_error(key + ": expected a string");
        *slot = value.get<std::string>();
    }
    if (out.method.empty()) throw value_error("a call needs a method");
    if (!out.target.empty() && !out.target_path.empty())
        throw value_error("a call has a target or a target_path, not both");
    v = std::move(out);
}

void codec<kolva::androidEscapeCall>::from_text(std::string_view t, kolva::androidEscapeCall& v) {
    kolva::androidEscapeCall out;
    // Empty parts are kept: "game|moveMap|1" gives three parts, "hide" gives one, and "|hide"
    // gives an empty path, which calls the component's own object just as "hide" does.
    std::vector<std::string_view> parts;
    while (true) {
        const auto bar = t.find('|');
        parts.push_back(t.substr(0, bar));
        if (bar == std::string_view::npos) break;
        t.remove_prefix(bar + 1);
    }
    if (parts.size() > 3) throw value_error("a call is written target_path|method|argument");
    if (parts.size() == 1) {
        out.method = parts[0];
    } else {
        out.target_path = parts[0];
        out.method = parts[1];
        // An empty third part, as in "game|moveMap|", leaves the argument at 0.
        if (parts.size() == 3 && !parts[2].empty()) codec<int>::from_text(parts[2], out.argument);
    }
    if (out.method.empty()) throw value_error("a call needs a method");
    v = std::move(out);
}

template <> void json_write<kolva::androidEscapeCall>(const kolva::androidEscapeCall& v, json& out) {
    // Empty paths are left out, while the argument is written even when it is 0.
    json j{{"method", v.method}, {"argument", v.argument}};
    if (!v.target.empty()) j["target"] = v.target;
    if (!v.target_path.empty()) j["target_path"] = v.target_path;
    out = std::move(j);
}

} // namespace engine

namespace kolva {

const engine::class_desc& androidEscapeFunc::static_desc() {
    static const engine::class_desc d = engine::describe<androidEscapeFunc>("androidEscapeFunc")
                                            .base<androidEscapeBase>()
                                            .field("func", &androidEscapeFunc::func)
                                            .done();
    return d;
}

engine::game_object* androidEscapeFunc::targetOf(const androidEscapeCall& call) const {
    if (!call.target.empty()) {
        // The walk starts at the component's own object, so when several levels have the path the
        // nearest one wins.
        for (engine::game_object* o = &object(); o; o = o->parent())
            if (engine::game_object* t = o->find(call.target)) return t;
        engine::log_warning(object().path() + ": no object \"" + call.target + "\" to call");
        return nullptr;
    }
    if (!call.target_path.empty()) {
        engine::game_object* t = world().find(call.target_path);
        if (!t) engine::log_warning(object().path() + ": no object \"" + call.target_path + "\" to call");
        return t;
    }
    return &object();
}

void androidEscapeFunc::onBack() {
    // A call may change the list (or hide this screen): the press runs the list it started with.
    const std::vector<androidEscapeCall> calls = func;
    for (const androidEscapeCall& call : calls) {
        // Looked up right before its call, so the search sees what the earlier calls of this press
        // changed.
        engine::game_object* t = targetOf(call);
        if (t && !ui_manager::invokeOn(*t, call.method, call.argument))
            engine::log_warning(object().path() + ": " + t->path() + " has no operation \"" + call.method +
                                "\" to call");
    }
}

} // namespace kolva
