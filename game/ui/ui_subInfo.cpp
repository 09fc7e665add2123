/*
 * Keeps an information box in step with the current dungeon: each frame a key of what the text
 * depends on is compared with the key last shown, and only a difference builds a new text, which
 * then shows or hides the box. On a farm map the text includes the base stats of the current
 * monster, read from its template's JSON and remembered by path. A visible box is sized to its
 * text each frame, whether or not the text changed.
 */
#include "game/ui/ui_subInfo.h"

#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/text/format.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/text_element.h"
#include "game/core/unit.h"
#include "game/core/util.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/local/localStr.h"
#include "game/util/verse.h"

namespace kolva {

engine::current<ui_subInfo> ui_subInfo::instance;

const engine::class_desc& ui_subInfo::static_desc() {
    static const engine::class_desc d = engine::describe<ui_subInfo>("ui_subInfo")
                                            .base<engine::component>()
                                            .reference("bg", &ui_subInfo::bg)
                                            .reference("tx", &ui_subInfo::tx)
                                            .field("bg_margin", &ui_subInfo::bg_margin)
                                            .done();
    return d;
}

ui_subInfo::~ui_subInfo() {
    if (instance == this) instance = nullptr;
}

void ui_subInfo::on_create() { instance = this; }

void ui_subInfo::on_destroy() {
    if (instance == this) instance = nullptr;
}

void ui_subInfo::show(const std::string& str) {
    if (engine::game_object* box = bg.get()) box->set_active(true);
    if (engine::text_element* text = tx.get()) {
        text->object().set_active(true);
        text->text = str;
    }
}

// Only the visibility changes; the old string stays in the text until the next show().
void ui_subInfo::hide() {
    if (engine::game_object* box = bg.get()) box->set_active(false);
    if (engine::text_element* text = tx.get()) text->object().set_active(false);
}

void ui_subInfo::on_update() {
    const dungeon* d = dungeon::instance;
    // Compared in place: most frames nothing shown changed, and then nothing is copied or built.
    const bool same =
        hasShown_ && (d ? shown_.map.get() == &d->object() && shown_.type == static_cast<int>(d->type) &&
                              shown_.killCount == game::killCount && shown_.texts == localStr::revision &&
                              shown_.monster == d->current_pre_mon() && shown_.dropPer == d->ar_equipDropPerForDesc
                        : shown_ == shown_key{});
    // Having no dungeon gives an empty key, the same as a fresh shown_, so hasShown_ is needed to
    // force the first frame through; otherwise a box visible at the start would stay up.
    if (!same) {
        shown_key key;
        if (d) {
            key.map = &d->object();
            key.type = static_cast<int>(d->type);
            key.killCount = game::killCount;
            key.texts = localStr::revision;
            key.monster = d->current_pre_mon();
            key.dropPer = d->ar_equipDropPerForDesc;
        }
        shown_ = std::move(key);
        hasShown_ = true;
        const std::string text = d ? textFor(*d) : std::string();
        if (text.empty())
            hide();
        else
            show(text);
    }
    // The margin is added once per axis, not per side: a 200 by 80 text with a margin of 20 by 10
    // gives a box of 220 by 90.
    engine::text_element* t = tx.get();
    engine::game_object* box = bg.get();
    if (!t || !box || !box->active_self()) return;
    // Measured every frame: the first frames measure before a renderer has drawn the screens.
    if (auto* layout = box->get_component<engine::rect_layout>())
        layout->set_size(t->preferred_size() + bg_margin);
}

std::string ui_subInfo::dropChanceEntries(const std::vector<float>& ar_per) {
    std::string out;
    for (std::size_t i = 0; i < ar_per.size(); ++i) {
        // Written as a negation so that NaN is skipped along with zero and negative chances.
        if (!(ar_per[i] > 0)) continue;
        if (i > 0) out += ", ";
        // Grades count from 1, so element 2 is named by the text key "grade3".
        const int grade = static_cast<int>(i) + 1;
        out += util::gradeColorCode(grade) + localStr::getStr(engine::compose("grade{0}", {grade})) + " " +
               verse::toStringPercentAuto(ar_per[i], false, 2, true) + "</color>";
    }
    return out;
}

std::string ui_subInfo::textFor(const dungeon& d) {
    const std::string kills = engine::compose("{0} : {1}", {localStr::getStr("killCount"), game::killCount});
    switch (d.type) {
    case dungeon::en_type::farm: {
        const std::string path = d.current_pre_mon();
        // A kill changes the key and rebuilds the text, so the stats are kept by path to spare
        // reading the template each time.
        if (path != statsPath_) {
            // Remembered before the read, so a template that fails is not read and logged again at
            // each rebuild; its stats stay at their defaults.
            statsPath_ = path;
            statsOfPath_ = stats{};
            if (const engine::content_library* content = world().content(); content && !path.empty()) {
                try {
                    statsOfPath_ = templateBaseStats(*content, path);
                } catch (const std::exception& e) {
                    engine::log_warning("run information: no base stats of \"" + path + "\": " + e.what());
                }
            }
        }
        return localStr::getStr("enemyInfo") + "\n" + localStr::getStr("equipDropPer") + "\n" +
               dropChanceEntries(d.ar_equipDropPerForDesc) + "\n" + statsOfPath_.descForCompatibility() + "\n" +
               kills;
    }
    case dungeon::en_type::pk:
        return kills;
    case dungeon::en_type::lobby:
        break;
    }
    return {};
}

namespace {
// The base block of the first unit component of a template node, following the template it places.
bool readBaseStats(const engine::content_library& content, const engine::json& node, stats& out, int depth) {
    // The depth limit ends a chain of templates that place each other in a circle.
    if (!node.is_object() || depth > 32) return false;
    bool found = false;
    // The placed template is read first, so that this node's own component, found below, overrides
    // it.
    if (auto inner = node.find("template"); inner != node.end() && inner->is_string())
        found = readBaseStats(content, content.json(inner->get<std::string>()).root, out, depth + 1);
    auto list = node.find("components");
    if (list == node.end() || !list->is_array()) return found;
    for (const engine::json& entry : *list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) continue;
        const engine::class_desc* d = engine::class_registry::find(entry["type"].get<std::string>());
        if (!d || !d->is_a(unit::static_desc())) continue;
        auto base = entry.find("baseStats");
        if (base == entry.end() || !base->is_object()) continue;
        // Filled from the defaults, not from out: a stat missing in this block does not take the
        // placed template's value.
        stats s;
        for (const stats_field& f : stats_fields)
            if (auto v = base->find(std::string(f.name)); v != base->end() && v->is_number())
                s.*(f.member) = v->get<float>();
        out = s;
        return true;
    }
    // With no block of its own, out holds the placed template's stats if found is true and is
    // untouched otherwise.
    return found;
}
} // namespace

// The search's answer is not needed here: when no base block is found, the default stats come
// back.
stats ui_subInfo::templateBaseStats(const engine::content_library& content, const std::string& path) {
    stats s;
    readBaseStats(content, content.json(path).root, s, 0);
    return s;
}

} // namespace kolva
