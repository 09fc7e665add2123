#include "game/data/recordCodec.h"

namespace kolva {

void recordCodec::fromJson(const engine::class_desc& d, void* object, const nlohmann::json& j) {
    if (!j.is_object()) throw engine::value_error("expected " + d.name + " fields");
    for (const auto& [key, value] : j.items()) {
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
            if (f.get) j[f.name] = f.get(self);
        if (c->base) self = c->to_base(self);
    }
    return j;
}

} // namespace kolva
