#pragma once
// Records nested in records: a field that holds a whole record (an equipment's stat block) reads from and
// writes to a JSON object of the record's fields, so templates and the definition tables can fill it by the
// record's own member description.
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/describe.h"
#include "game/core/stats.h"

namespace kolva {

class recordCodec {
public:
    // Sets each named field of the object (of class d) from the JSON object; throws engine::value_error for
    // something that is not an object, an unknown field or a bad value.
    static void fromJson(const engine::class_desc& d, void* object, const nlohmann::json& j);
    // Every field of the object (of class d), base classes' fields included.
    static nlohmann::json toJson(const engine::class_desc& d, const void* object);
};

} // namespace kolva

namespace engine {

template <> struct codec<kolva::stats> {
    static std::string type_name() { return "stat block"; }
    static void from_text(std::string_view, kolva::stats&) {
        throw value_error("expected a stat block (one element per stat inside it)");
    }
};
template <> void json_read<kolva::stats>(const json& j, kolva::stats& v);
template <> void json_write<kolva::stats>(const kolva::stats& v, json& out);

// A stat block shared with others (a food's, which its buffs share): reading makes a new block.
template <> struct codec<std::shared_ptr<kolva::stats>> {
    static std::string type_name() { return codec<kolva::stats>::type_name(); }
    static void from_text(std::string_view t, std::shared_ptr<kolva::stats>& v) {
        if (!v) v = std::make_shared<kolva::stats>();
        codec<kolva::stats>::from_text(t, *v); // always refuses: a block is never one text
    }
};
template <> void json_read<std::shared_ptr<kolva::stats>>(const json& j, std::shared_ptr<kolva::stats>& v);
template <> void json_write<std::shared_ptr<kolva::stats>>(const std::shared_ptr<kolva::stats>& v, json& out);

} // namespace engine
