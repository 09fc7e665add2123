/*
 * Reads a named value from a component and writes it, formatted, into a text element. The source
 * component is picked when the template's references are resolved, the format has its translation
 * tags replaced once on creation, and each check then reads the value and rewrites the text if
 * needed. The last value, format and text written are remembered for that decision. Nothing here
 * calls check by itself: that is left to derived classes or the registered operation.
 */
#include "game/ui/tx_custom_base.h"

#include <optional>

#include "engine/scene/describe_json.h"
#include "engine/text/format.h"
#include "engine/widgets/text_element.h"
#include "game/local/localStr.h"
#include "game/ui/bound_value.h"

namespace kolva {

namespace {
// "cp": the path of an object in the template; the component on it is chosen by cpType once the tree exists.
engine::field_desc cpField() {
    engine::field_desc f;
    f.name = "cp";
    f.type_name = "path of an object in this template";
    f.default_value = engine::json_default(nullptr);
    // Only checks the type of the content; the component is stored by set_reference below.
    f.set = [](void*, const engine::json& j) {
        if (!j.is_string() && !j.is_null())
            throw engine::value_error("expected a path of an object in this template");
    };
    f.set_reference = [](void* self, engine::game_object* target) {
        auto& t = *static_cast<tx_custom_base*>(self);
        t.cp = nullptr;
        if (!target) return;
        // Takes the first component whose class name equals cpType, or simply the first one when
        // cpType is empty. cpType must therefore be set before this runs. With no match cp stays
        // null and check does nothing.
        for (const auto& c : target->components())
            if (t.cpType.empty() || c->desc().name == t.cpType) {
                t.cp = c.get();
                return;
            }
    };
    return f;
}
} // namespace

const engine::class_desc& tx_custom_base::static_desc() {
    static const engine::class_desc d = engine::describe<tx_custom_base>("tx_custom_base")
                                            .base<engine::component>()
                                            .reference("tx", &tx_custom_base::tx)
                                            .field(cpField())
                                            .field("type", &tx_custom_base::type)
                                            // In content "type" names a component's class, so the member's
                                            // kind goes under this name there.
                                            .field("memberType", &tx_custom_base::type)
                                            .field("targetName", &tx_custom_base::targetName)
                                            .field("format", &tx_custom_base::format)
                                            .field("cpType", &tx_custom_base::cpType)
                                            .op("check", &tx_custom_base::check)
                                            .done();
    return d;
}

void tx_custom_base::on_create() {
    // A text element assigned in content wins; otherwise the one on this same object is used.
    if (!tx) tx = get_component<engine::text_element>();
    format = translateTags(std::move(format));
}

std::string tx_custom_base::translateTags(std::string format) {
    static constexpr std::string_view open = "<translate=";
    // Each pass replaces one distinct tag, and a tag brought in by a translation is found by a
    // later pass. The limit ends the loop even if a translation contains its own tag.
    for (int n = 0; n < maxTranslateTags; ++n) {
        const auto start = format.find(open);
        if (start == std::string::npos) break;
        // A tag without its closing bracket ends the work, leaving the rest of the format as it
        // stands.
        const auto end = format.find('>', start + open.size());
        if (end == std::string::npos) break;
        const std::string tag = format.substr(start, end - start + 1);
        // The opening is 11 characters long, so in "<translate=ok>!" start is 0, end is 13 and the
        // code is the 13 - 0 - 11 = 2 characters "ok".
        const std::string text = localStr::getStr(format.substr(start + open.size(), end - start - open.size()));
        // Every copy of this tag at once; the text put in is not searched again in this pass.
        std::string out;
        std::size_t from = 0;
        for (auto at = format.find(tag); at != std::string::npos; at = format.find(tag, from)) {
            out.append(format, from, at - from);
            out += text;
            from = at + tag.size();
        }
        out.append(format, from, std::string::npos);
        format = std::move(out);
    }
    return format;
}

void tx_custom_base::check() {
    engine::text_element* text = tx.get();
    const engine::component* source = cp.get();
    if (!text || !source) return;
    std::optional<engine::format_arg> value;
    switch (type) {
    case en_type::field:
        value = bound_value::readField(*source, targetName);
        break;
    case en_type::method:
        value = bound_value::read(*source, bound_value::kind::method, targetName);
        break;
    case en_type::property:
        value = bound_value::read(*source, bound_value::kind::property, targetName);
        break;
    }
    // When no value could be read, the text and the remembered state stay as they were.
    if (!value) return;
    // Composed again only when the value or the format changed, or something else rewrote the text.
    if (shown_ && shown_->value() == value->value() && shownFormat_ == format && text->text == shownText_) return;
    // An empty format shows the bare value.
    text->text = format.empty() ? engine::to_text(*value) : engine::compose(format, {*value});
    // The value is moved away here, so it must not be used after this line.
    shown_ = std::move(value);
    shownFormat_ = format;
    shownText_ = text->text;
}

} // namespace kolva
