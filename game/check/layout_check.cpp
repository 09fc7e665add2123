/*
 * Plays the game once per language without a window, brings up its screens one after another and
 * measures the texts on them. layout_check::run drives the game: it opens a screen, lets the world
 * advance until movement has ended, passes the screen's root to screen_checker and closes it
 * again. The checker first collects the boxes of shown texts and buttons, then compares them with
 * their own box, the frame and one another. A finding is traced back through the screen documents
 * to a file and line and added to the list that run returns. The order matters, since boxes are
 * read from the live objects and are right only once the screen has settled.
 */
#include "game/check/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/render/font_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/text/format.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/rich_runs.h"
#include "engine/widgets/screen_canvas.h"
#include "engine/widgets/screen_renderer.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text_element.h"
#include "game/data/accessibility.h"
#include "game/flow/game.h"
#include "game/flow/npc.h"
#include "game/local/localStr.h"
#include "game/run/game_run.h"
#include "game/ui/pop_message.h"
#include "game/ui/ui_dialog.h"
#include "game/ui/ui_manager.h"

namespace kolva {

std::string layout_problem::text() const {
    return file + ":" + std::to_string(line) + ": " + screen + " [" + language + "]: " + message;
}

namespace {

// Sets both the size of the offscreen renderer and the frame texts must stay in. The message in
// check_text spells the numbers out, so a change here needs one there.
constexpr engine::vec2i frame_size{720, 1280};
constexpr float tolerance = 1;    // reference units a box may pass an edge by (rounding of the drawn pixels)
constexpr int settle_frames = 30; // pop-up swells and slides finish within half a second
constexpr const char* tree_file = "ui/ui.json";

// Boxes that touch, or share no more than the tolerance, do not count as overlapping: if one ends
// at x = 100, a neighbour starting at 99 passes, while one starting at 98.5 overlaps when their
// heights meet too.
bool overlap(engine::rect a, engine::rect b) {
    return a.x + tolerance < b.x + b.w && b.x + tolerance < a.x + a.w && a.y + tolerance < b.y + b.h &&
           b.y + tolerance < a.y + a.h;
}
// The inner box may stick out by the tolerance on each side and still count as contained.
bool contains(engine::rect outer, engine::rect inner) {
    return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
           inner.x + inner.w <= outer.x + outer.w + tolerance &&
           inner.y + inner.h <= outer.y + outer.h + tolerance;
}
// The search starts at the parent, so an object is not its own ancestor; callers that also want to
// exclude the object itself compare the pointers separately. A null object gives false.
bool is_ancestor(const engine::game_object* a, const engine::game_object* o) {
    for (const engine::game_object* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (p == a) return true;
    return false;
}

// Rounds up, so that a need slightly above the box does not print as the same number, but forgives
// a twentieth of a unit: 120.03 prints as 120 and 120.2 as 121.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", std::ceil(v - 0.05f));
    return buf;
}

// The text as a player reads it, shortened for a message.
std::string shown_text(const std::string& text) {
    std::string plain = engine::strip_rich_text(text);
    std::replace(plain.begin(), plain.end(), '\n', ' ');
    // Counts characters, not bytes, so that the cut never splits a UTF-8 sequence. The lead byte
    // gives the length: 0xC3 >> 5 is 6, hence 2 bytes; 0xE6 >> 4 is 0xE, hence 3.
    std::size_t cut = 0, chars = 0;
    while (cut < plain.size() && chars < 32) {
        const auto b = static_cast<unsigned char>(plain[cut]);
        cut += b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
        ++chars;
    }
    // If the text ends in an incomplete sequence, cut can pass its size; the comparison then fails
    // and the text is kept whole.
    if (cut < plain.size()) plain = plain.substr(0, cut) + "…";
    return "\"" + plain + "\"";
}

// The pointers lead into live objects and their layouts, so an entry is meant for the check call
// that collected it and not for use after the world has moved on.
struct placed_text {
    engine::game_object* object;
    engine::text_element* text;
    engine::rect box;   // the element's rect as drawn
    engine::rect drawn; // where the laid-out text lands inside it
    const engine::text_block* block;
};
// An object counts as a button when it has a selectable and an enabled image that is not fully
// transparent, with a box of some width and height.
struct placed_button {
    engine::game_object* object;
    engine::rect box;
};

// Lays out and checks one screen: every shown text under its root.
class screen_checker {
public:
    // Keeps references to all but the language, so the renderer, the content, the screen tree and
    // the problem list must outlive the checker.
    screen_checker(engine::renderer& metrics, const engine::content_library& content, const engine::json_doc* doc,
                   engine::game_object& tree_root, std::string language, std::vector<layout_problem>& out)
        : metrics_(metrics), content_(content), doc_(doc), tree_root_(tree_root), language_(std::move(language)),
          out_(out) {}

    void check(engine::game_object& screen) {
        // Entries of the previous screen must go first: that screen has been closed, and its boxes
        // would be compared with the new ones.
        texts_.clear();
        buttons_.clear();
        collect(screen);
        for (const placed_text& t : texts_) check_text(t);
        // Starting j after i compares each pair once and no text with itself. The one collected
        // later is blamed, and the message names the earlier one.
        for (std::size_t i = 0; i < texts_.size(); ++i)
            for (std::size_t j = i + 1; j < texts_.size(); ++j) {
                const placed_text &a = texts_[i], &b = texts_[j];
                // A text nested in another's object is placed in relation to it, so such a pair is
                // not held to be a collision.
                if (is_ancestor(a.object, b.object) || is_ancestor(b.object, a.object)) continue;
                if (overlap(a.drawn, b.drawn))
                    report(b, "the text " + shown_text(b.text->text) + " overlaps the text of " +
                                  path_of(*a.object) + " (" + shown_text(a.text->text) + ")");
            }
        for (const placed_text& t : texts_)
            for (const placed_button& im : buttons_) {
                // A button's own label, whether on the same object or below it, naturally lies
                // over the button and is left out, as is a button placed below the text's object.
                if (im.object == t.object || is_ancestor(im.object, t.object) || is_ancestor(t.object, im.object))
                    continue;
                // What lies wholly behind the text is its background; what it reaches into is a neighbour.
                if (contains(im.box, t.drawn) || !overlap(im.box, t.drawn)) continue;
                report(t, "the text " + shown_text(t.text->text) + " runs into " + path_of(*im.object));
            }
    }

private:
    // Goes depth first, parent before children and siblings in order, which fixes the order of the
    // findings. The starting object's own active flag is not tested, so callers make sure that the
    // screen is shown.
    void collect(engine::game_object& o) {
        const engine::layout_frame frame = engine::layout_frame_of(o);
        const engine::rect box = frame.screen();
        // Buttons are the neighbours a text must keep clear of (badges and icons may lie over pictures).
        if (auto* img = o.get_component<engine::image>(); img && img->enabled() && img->color.a > 0 && box.w > 0 &&
                                                          box.h > 0 && o.get_component<engine::selectable>())
            buttons_.push_back({&o, box});
        if (auto* t = o.get_component<engine::text_element>(); t && t->enabled() && !t->text.empty()) {
            // Wrapping and fitting use the element's local size together with its scale, while the
            // box above is already in screen units; the checks compare the block with that screen
            // box.
            const engine::text_block& b = t->layout_for(metrics_, {frame.local.w, frame.local.h}, frame.scale.x);
            if (!b.lines.empty()) {
                // The alignment number holds column and row: 5 gives column 2 (right) and row 1.
                // For a centred text 80 wide in a box at x = 100 that is 200 wide, left is 100 +
                // 120 * 0.5 = 160. This depends on the order of the enum's values.
                const int a = static_cast<int>(t->align);
                const int col = a % 3, row = a / 3;
                const float left = col == 0   ? box.x
                                   : col == 1 ? box.x + (box.w - b.width) * 0.5f
                                              : box.x + box.w - b.width;
                // Drawn as the screens draw it: a line whose font's line box is taller than the box by its ink.
                const float top = b.top_in(box.y, box.h, row);
                // When the line box is too tall but the ink is shorter, only the inked part is
                // taken as drawn. Otherwise the blank space above and below the letters would be
                // reported as running into neighbours.
                const bool by_ink = b.height > box.h && b.fit_height() != b.height;
                const engine::rect drawn = by_ink ? engine::rect{left, top + b.ink_top, b.width, b.fit_height()}
                                                  : engine::rect{left, top, b.width, b.height};
                texts_.push_back({&o, t, box, drawn, &b});
            }
        }
        // Hidden children are skipped with all that lies below them, and so is a child with a
        // screen_canvas of its own.
        for (engine::game_object* child : o.children())
            if (child->active_self() && !child->get_component<engine::screen_canvas>()) collect(*child);
    }

    void check_text(const placed_text& t) {
        // A cut word and an overflow exclude each other in the report, the cut word going first;
        // the frame test below is made in either case. Height is judged by fit_height(), so a line
        // box that is taller than its ink is not an overflow by itself.
        const engine::text_block& b = *t.block;
        const std::string size = " at size " + number(t.text->shown_font_size());
        if (b.word_cut)
            report(t, "the text " + shown_text(t.text->text) + " cuts a word to fit its box" + size);
        else if (b.width > t.box.w + tolerance || b.fit_height() > t.box.h + tolerance)
            report(t, "the text " + shown_text(t.text->text) + " overflows its box: it needs " + number(b.width) +
                          " x " + number(b.fit_height()) + ", the box is " + number(t.box.w) + " x " +
                          number(t.box.h) + size);
        const engine::rect frame{0, 0, static_cast<float>(frame_size.x), static_cast<float>(frame_size.y)};
        if (!contains(frame, t.drawn))
            report(t, "the text " + shown_text(t.text->text) + " falls outside the 720 x 1280 frame (it spans x " +
                          number(t.drawn.x) + " to " + number(t.drawn.x + t.drawn.w) + ", y " + number(t.drawn.y) +
                          " to " + number(t.drawn.y + t.drawn.h) + ")");
    }

    // Joins the names from just below the tree's root down to the object. For the root itself the
    // path is empty.
    std::string path_of(const engine::game_object& o) const {
        std::string p;
        for (const engine::game_object* x = &o; x && x != &tree_root_; x = x->parent())
            p = p.empty() ? x->name() : x->name() + "/" + p;
        return p;
    }

    // Where the element's text is written: the screen file and line, found by its names from the tree's root
    // and followed into the templates its elements place ("template": "ui/wallet"); an element made by code
    // gives the nearest written one.
    std::pair<std::string, int> where(const engine::game_object& o) const {
        if (!doc_) return {tree_file, 0};
        // Filled from the element upwards, so the loop below runs through it backwards to go down
        // the document from the outermost name.
        std::vector<const engine::game_object*> chain;
        for (const engine::game_object* x = &o; x && x != &tree_root_; x = x->parent()) chain.push_back(x);
        const engine::json_doc* doc = doc_;
        const nlohmann::json* node = &doc->root;
        std::string pointer;
        // A node that places a template finds its children (and what it does not set) in that template.
        const auto enter_template = [&]() -> const nlohmann::json* {
            // Only looks the template up; moving over to it is left to the caller. A template that
            // cannot be loaded is treated as if none were named, since failing to find a line must
            // not lose the finding.
            const auto t = node->find("template");
            if (t == node->end() || !t->is_string()) return nullptr;
            try {
                const engine::json_doc& inner = content_.json(t->get<std::string>());
                return &inner.root;
            } catch (const std::exception&) {
                return nullptr;
            }
        };
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const auto find_child = [&](const nlohmann::json& in) -> int {
                if (!in.contains("children") || !in["children"].is_array()) return -1;
                const auto& children = in["children"];
                // The first child of that name wins, so siblings with the same name are all traced
                // to the first one's entry.
                for (std::size_t i = 0; i < children.size(); ++i)
                    if (children[i].is_object() && children[i].value("name", "") == (*it)->name())
                        return static_cast<int>(i);
                return -1;
            };
            int i = find_child(*node);
            if (i < 0)
                if (const nlohmann::json* inner = enter_template()) {
                    // The path is copied before node changes, because it is read from the node
                    // being left.
                    const std::string path = (*node)["template"].get<std::string>();
                    // A pointer counts from the root of its own document, so doc, node and pointer
                    // have to change together; a mix of old and new would give the line of
                    // something else.
                    doc = &content_.json(path);
                    node = inner;
                    pointer.clear();
                    i = find_child(*node);
                }
            if (i < 0) return {doc->file, doc->line_of(pointer)}; // made by code: the nearest written element
            node = &(*node)["children"][static_cast<std::size_t>(i)];
            pointer += "/children/" + std::to_string(i);
        }
        // Gives the line of the first text_element among the node's components, or -1. The callers
        // accept only lines above 0, so a component whose line cannot be told is passed over as
        // well.
        const auto text_in = [&](const nlohmann::json& n, const std::string& at) -> int {
            if (!n.contains("components") || !n["components"].is_array()) return -1;
            const auto& comps = n["components"];
            for (std::size_t i = 0; i < comps.size(); ++i)
                if (comps[i].is_object() && comps[i].value("type", "") == "text_element")
                    return doc->line_of(at + "/components/" + std::to_string(i));
            return -1;
        };
        // The element's own components are searched before the template's, so a text written at
        // the place of use is reported there.
        if (const int line = text_in(*node, pointer); line > 0) return {doc->file, line};
        if (const nlohmann::json* inner = enter_template()) {
            const engine::json_doc& t = content_.json((*node)["template"].get<std::string>());
            // text_in sees doc by reference and asks it for the line, so doc must be switched
            // before the call.
            doc = &t;
            if (const int line = text_in(*inner, ""); line > 0) return {doc->file, line};
        }
        return {doc->file, doc->line_of(pointer)};
    }

    void report(const placed_text& t, std::string message) {
        const std::string screen = path_of(*t.object);
        // The same finding on the same element is kept once per checker, and there is one checker
        // per language. The HUD is checked on several maps and would otherwise repeat its
        // findings.
        if (!seen_.insert(screen + "\n" + message).second) return;
        auto [file, line] = where(*t.object);
        out_.push_back({std::move(file), line, screen, language_, std::move(message)});
    }

    engine::renderer& metrics_;
    const engine::content_library& content_;
    const engine::json_doc* doc_;
    engine::game_object& tree_root_;
    std::string language_;
    std::vector<layout_problem>& out_;
    std::vector<placed_text> texts_;
    std::vector<placed_button> buttons_;
    std::set<std::string> seen_;
};

// Advances in fixed steps of a sixtieth of a second, independent of real time: the default 30
// frames make half a second of game time.
void settle(game_run& run, int frames = settle_frames) {
    for (int i = 0; i < frames; ++i) run.world().advance(1.0 / 60.0);
}

// Visits the object before its children and does not skip hidden ones.
void for_each_object(engine::game_object& o, const std::function<void(engine::game_object&)>& f) {
    f(o);
    for (engine::game_object* c : o.children()) for_each_object(*c, f);
}

// Screens reached another way than by opening their element: the message pop-up, the townsman's dialog and
// the buttons the field shows on some maps only.
bool opened_otherwise(const std::string& path) {
    return path == "popMessage/pop" || path == "dialog/pop" || path == "basic/tg_auto" || path == "basic/bt_exit";
}

} // namespace

// argv0 is kept as a pointer and not copied, so the text must stay valid until run has been
// called.
layout_check::layout_check(const run_settings& base, const char* argv0, layout_check_options what)
    : base_(base), argv0_(argv0), what_(std::move(what)) {}

std::vector<layout_problem> layout_check::run() {
    std::vector<int> languages = what_.languages;
    if (languages.empty())
        for (int n = 0; n < localStr::languageCount; ++n) languages.push_back(n);

    // The log threshold and the text scale are shared by the whole program, so their values are
    // remembered here and put back after the last language.
    const engine::log_level quiet_before = engine::log_threshold();
    engine::set_log_threshold(engine::log_level::error);
    const float scale_before = engine::text_element::text_scale;
    engine::text_element::text_scale = what_.text_scale;

    std::vector<layout_problem> problems;
    // One renderer serves all languages. It is made inside the loop because the font settings are
    // read from the content of a game run, which exists only from then on.
    std::unique_ptr<engine::offscreen_renderer> metrics;
    for (int lang : languages) {
        // Works on a copy, so that one language's settings do not reach the next. A seed of 0 is
        // replaced by 1, which gives all languages the same seed.
        run_settings o = base_;
        o.windowed = false;
        o.lang = lang;
        o.map = "lobby";
        o.floor = 1;
        if (!o.seed) o.seed = 1;
        // The text size is the preference the game reads, as the player would set it.
        const int percent = static_cast<int>(std::lround(what_.text_scale * 100));
        // lround gives the nearest whole percent, so a factor of 1.25 is stored as 125.
        game_run run(o, argv0_, true, [percent](engine::stores& s) {
            s.preferences.set_int(accessibility::key_textSize, percent);
        });
        if (!metrics)
            metrics = std::make_unique<engine::offscreen_renderer>(
                frame_size, engine::load_font_settings(run.content().root()));
        // Must be set anew for each language, since the shared renderer would otherwise keep the
        // face of the one before.
        metrics->set_han_face(localStr::hanFaceOf(lang));
        // Texts measure themselves with the offscreen fonts while the game runs (boxes fitted to their text).
        engine::screen_renderer screens(*metrics, &run.content());
        run.start_play(o);
        settle(run);

        engine::game_object* root = ui_manager::box_ui.get();
        // All screens below are looked up from this root, so without it there is nothing to check
        // and the run ends with an error instead of an empty, seemingly good result.
        if (!root) throw std::runtime_error("the game scene has no screen tree (no ui_manager)");
        const engine::json_doc* doc =
            run.content().exists("ui/ui", ".json") ? &run.content().json("ui/ui") : nullptr;
        // Made anew per language because the tree and the documents belong to this run of the
        // game.
        screen_checker checker(*metrics, run.content(), doc, *root,
                               std::string(localStr::ar_langName[static_cast<std::size_t>(lang)]), problems);
        engine::game_object* hud = root->find_child("basic");
        engine::game_object* game_over = hud ? hud->find_child("gameOver") : nullptr;

        // The screens opened by their element, in the town.
        std::vector<std::string> screens_to_open;
        // The paths are gathered before the first screen opens, since opening and closing change
        // the active flags this loop goes by. A hidden child of the root is listed by name; below
        // a shown one, its hidden children are listed, as in "basic/gameOver".
        for (engine::game_object* c : root->children()) {
            if (!c->active_self()) {
                screens_to_open.push_back(c->name());
                continue;
            }
            for (engine::game_object* d : c->children()) {
                const std::string path = c->name() + "/" + d->name();
                if (!d->active_self() && !opened_otherwise(path)) screens_to_open.push_back(path);
            }
        }

        const auto check_hud = [&] {
            if (hud) checker.check(*hud);
        };
        check_hud();
        for (const std::string& path : screens_to_open) {
            ui_manager::open(path);
            settle(run);
            // A screen that cannot be found or did not show after opening is left out, because
            // boxes of hidden objects say nothing about the layout.
            if (engine::game_object* s = ui_manager::resolve(root, path); s && s->active_in_hierarchy())
                checker.check(*s);
            ui_manager::close(path);
            // Two frames let the closing take effect before the next screen is measured.
            settle(run, 2);
        }

        // Every message the game raises, in the forms it raises them.
        if (pop_message* pop = pop_message::instance) {
            engine::game_object* pop_root = pop->pop.get();
            // Expects the pop-up to have been opened just before. It closes it again, so each
            // message starts from a closed pop-up.
            const auto check_pop = [&] {
                settle(run);
                if (pop_root && pop_root->active_in_hierarchy()) checker.check(*pop_root);
                pop->close();
                settle(run, 2);
            };
            for (const char* code : {"msg_noDia", "msg_noGold", "msg_noEquipXp", "cantAd"}) {
                pop->open(localStr::getStr(code));
                check_pop();
            }
            pop->open(localStr::getStr("say_needArenaTier"));
            check_pop();
            // This form also passes texts for two buttons, so the button labels are measured along
            // with the message.
            pop->open(localStr::getStr("msg_wantExit"), localStr::getStr("continue"), localStr::getStr("toLobby"),
                      {}, "OnOpenExitToLobbyPopup");
            check_pop();
            // The amount is a sample: "1000" is filled into the reward line so that it is measured
            // with a number in place.
            pop->open(localStr::getStr("msg_arenaVictory") + "\n" +
                          engine::compose(localStr::getStr("msg_arenaVictoryReward"), {"1000"}),
                      localStr::getStr("continue"), localStr::getStr("toLobby"), {}, "OnArenaVictoryBt");
            check_pop();
        }

        // Each townsman's dialog with its own options.
        std::vector<npc*> townsmen;
        for (engine::game_object* r : run.world().roots())
            for_each_object(*r, [&](engine::game_object& x) {
                // The walk covers hidden townsmen as well. They are collected first, so that no
                // dialog is opened while the object tree is being walked.
                if (auto* n = x.get_component<npc>(); n && n->isDialog()) townsmen.push_back(n);
            });
        if (engine::game_object* dialog = ui_manager::resolve(root, "dialog/pop"))
            for (npc* n : townsmen) {
                // The dialog element is shared by the townsmen, so it is filled, checked and
                // closed for one before the next opens it.
                ui_dialog::open(&n->object(), n->ar_dialogInfo);
                settle(run);
                if (dialog->active_in_hierarchy()) checker.check(*dialog);
                ui_dialog::close();
                settle(run, 2);
            }

        // The field's HUD and the game-over screen on a farm floor and in an arena.
        for (const char* map : {"dungeon1", "arena1"}) {
            // A map that the game refuses to move to is skipped without a finding.
            if (!game::instance || !game::instance->moveMap(map, 1, std::string(map) == "dungeon1" ? 0 : -1))
                continue;
            settle(run);
            // The HUD is measured before the game-over screen is shown, since that screen lies
            // below it and could be collected along with it.
            check_hud();
            if (game_over) {
                game_over->set_active(true);
                settle(run);
                checker.check(*game_over);
                // Hidden again so that it does not stay over the HUD on the next map.
                game_over->set_active(false);
                settle(run, 2);
            }
        }
    }
    engine::text_element::text_scale = scale_before;
    engine::set_log_threshold(quiet_before);
    return problems;
}

} // namespace kolva
