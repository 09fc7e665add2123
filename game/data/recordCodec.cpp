/*
 * Converts records to and from JSON by walking their member descriptions, and plugs the stat block
 * into the engine's JSON reading and writing. Both readers fill a fresh block and hand it over
 * only once fromJson has succeeded, since that sets fields one at a time and can throw halfway.
 */
#include "game/data/recordCodec.h"

#include "engine/scene/describe_json.h"

namespace kolva {

void recordCodec::fromJson(const engine::class_desc& d, void* object, const nlohmann::json& j) {
    if (!j.is_object()) throw engine::value_error("expected " + d.name + " fields");
    for (const auto& [key, value] : j.items()) {
        // Starts again at object for each key, because find_field may move it to a base part.
        void* self = object;
        const engine::field_desc* f = d.find_field(key, &self);
        if (!f) throw engine::value_error(d.name + " has no field \"" + key + "\"");
        try {
            f->set(self, value);
        } catch (const engine::value_error& e) {
            throw engine::value_error(key + ": " + e.what());
        }
    }
}

nlohmann::json recordCodec::toJson(const engine::class_desc& d, const void* object) {
    nlohmann::json j = nlohmann::json::object();
    // Walk from the class to its bases, moving the pointer along, so each field reads its own class.
    void* self = const_cast<void*>(object);
    for (const engine::class_desc* c = &d; c; c = c->base) {
        for (const auto& f : c->fields)
            if (f.get) f.get(self, j[f.name]);
        // to_base belongs to c, so the pointer must move before the loop steps to the base.
        if (c->base) self = c->to_base(self);
    }
    return j;
}

} // namespace kolva

namespace engine {

template <> void json_read<kolva::stats>(const json& j, kolva::stats& v) {
    kolva::stats fresh;
    kolva::recordCodec::fromJson(kolva::stats::static_desc(), &fresh, j);
    // Fields the JSON leaves out end at their defaults, not at v's old values.
    v = fresh;
}
template <> void json_write<kolva::stats>(const kolva::stats& v, json& out) {
    out = kolva::recordCodec::toJson(kolva::stats::static_desc(), &v);
}

template <> void json_read<std::shared_ptr<kolva::stats>>(const json& j, std::shared_ptr<kolva::stats>& v) {
    auto fresh = std::make_shared<kolva::stats>();
    json_read(j, *fresh);
    // Other holders of the old block keep it unchanged.
    v = std::move(fresh);
}
template <> void json_write<std::shared_ptr<kolva::stats>>(const std::shared_ptr<kolva::stats>& v, json& out) {
    if (v)
        json_write(*v, out);
    else
        out = nullptr;
}

} // namespace engine
