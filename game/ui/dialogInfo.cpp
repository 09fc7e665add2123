/*
 * Converts a dialog option between JSON and its struct. A JSON string goes on to from_text, an
 * object is read key by key, and writing gives the object form with its three keys. Both readers
 * fill a local value and move it out last, so a throw leaves the caller's option as it was.
 */
#include "game/ui/dialogInfo.h"

#include "engine/scene/describe_json.h"

namespace engine {

template <> void json_read<kolva::dialogInfo>(const json& j, kolva::dialogInfo& v) {
    using codec_t = codec<kolva::dialogInfo>;
    if (j.is_string()) return codec_t::from_text(j.get<std::string>(), v);
    if (!j.is_object()) throw value_error("expected a " + codec_t::type_name());
    kolva::dialogInfo out;
    for (const auto& [key, value] : j.items()) {
        std::string* slot = key == "btLabel"   ? &out.btLabel
                            : key == "uiPath"  ? &out.uiPath
                            : key == "sendMsg" ? &out.sendMsg
                                               : nullptr;
        if (!slot) throw value_error("unknown key \"" + key + "\" (a dialog option has btLabel, uiPath, sendMsg)");
        if (!value.is_string()) throw value_error(key + ": expected a string");
        *slot = value.get<std::string>();
    }
    v = std::move(out);
}

void codec<kolva::dialogInfo>::from_text(std::string_view t, kolva::dialogInfo& v) {
    kolva::dialogInfo out;
    std::string* slots[] = {&out.btLabel, &out.uiPath, &out.sendMsg};
    // With "a|b" the second pass finds no bar, clears t and stops, so sendMsg stays empty.
    for (std::string* slot : slots) {
        const auto bar = t.find('|');
        slot->assign(t.substr(0, bar));
        if (bar == std::string_view::npos) {
            t = {};
            break;
        }
        t.remove_prefix(bar + 1);
    }
    // Text remains only after a third bar: "a|b|c|d" leaves "d" and throws, while "a|b|c|" passes.
    if (!t.empty()) throw value_error("a dialog option is written btLabel|uiPath|sendMsg");
    v = std::move(out);
}

template <> void json_write<kolva::dialogInfo>(const kolva::dialogInfo& v, json& out) {
    out = json{{"btLabel", v.btLabel}, {"uiPath", v.uiPath}, {"sendMsg", v.sendMsg}};
}

} // namespace engine
