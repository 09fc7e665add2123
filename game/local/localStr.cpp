/*
 * Loads the table of translated texts, picks the language and answers lookups by code. on_create
 * parses the csv into ar_str, finds the language number and hands it to selectLanguage, which sets
 * the number, the font and the revision together; getStr then reads the row at that number. This
 * state is static, so lookups do not need a live object, while instance marks the live copy and
 * supplies the font names. setLang does not switch in place: it saves the number and has the scene
 * rebuilt, and the next table object picks the number up.
 */
#include "game/local/localStr.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/device/system_language.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/widgets/text_element.h"
#include "game/data/CSVReader.h"
#include "game/data/storage.h"
#include "game/services/ads_manager.h"

namespace kolva {

engine::current<localStr> localStr::instance;
std::vector<localStr::row> localStr::ar_str;
std::string localStr::systemLanguage;
int localStr::languageNum = 0;
std::string localStr::localFont{default_font_global};
// Kept by selectLanguage so that usesGlobalFont compares no strings; it starts true to agree with
// the initial localFont.
bool localStr::localFontIsGlobal = true;

// The position is the language number, so the order has to match the table's rows and
// languageOfDevice: "Deutsch" stands at 4, the number given for "de".
const std::array<std::string_view, localStr::languageCount> localStr::ar_langName{
    "한국어",     "English", "Español",          "Français",  "Deutsch", "日本語",    "中文(简体)",
    "中文(台灣)", "Русский", "Bahasa Indonesia", "Português", "ภาษาไทย", "Tiếng Việt"};

namespace {

// One row per line after the header, code → text, each text built once straight from the file's bytes.
std::vector<localStr::row> rowsOf(std::string_view csv) {
    std::vector<localStr::row> rows;
    CSVReader::cutter lines(csv);
    // A text without a header line gives no rows, and getStr then answers "#none" to every code.
    if (!lines.next()) return rows;
    // The codes are copied out because they are needed for every later line, after the cutter has
    // moved on.
    const std::vector<std::string> codes(lines.pieces().begin(), lines.pieces().end());
    rows.reserve(localStr::languageCount);
    while (lines.next()) {
        const std::vector<std::string_view>& pieces = lines.pieces();
        localStr::row& texts = rows.emplace_back();
        // A short line leaves its last codes out of the row, and cells past the header are
        // dropped: 5 codes and 3 cells store 3 texts.
        const std::size_t n = std::min(codes.size(), pieces.size());
        texts.reserve(n);
        // Of two columns with the same code the later one wins.
        for (std::size_t j = 0; j < n; ++j) texts.insert_or_assign(codes[j], CSVReader::cellText(pieces[j]));
    }
    return rows;
}

} // namespace

const engine::class_desc& localStr::static_desc() {
    static const engine::class_desc d = engine::describe<localStr>("localStr")
                                            .base<engine::component>()
                                            .field("font_eng", &localStr::font_eng)
                                            .field("font_global", &localStr::font_global)
                                            .field("filePath", &localStr::filePath)
                                            .done();
    return d;
}

// Repeats the clearing in on_destroy for an object that goes without it. The comparison keeps a
// rejected second copy from clearing the live one.
localStr::~localStr() {
    if (instance == this) instance = nullptr;
}

void localStr::on_create() {
    if (instance && instance != this) {
        object().destroy();
        return;
    }
    // Set before the language is chosen, since selectLanguage takes the font names from instance.
    instance = this;
    if (object().parent())
        engine::log_warning("localStr on " + object().path() + " is not a root: it goes with the scene");
    object().set_survives_scene_load(true);

    if (!world().content()) throw std::logic_error("the localisation table needs the game's content");
    ar_str = rowsOf(world().content()->read_text(filePath, ".csv"));
    if (ar_str.size() < static_cast<std::size_t>(languageCount))
        engine::log_error(filePath + ".csv: " + std::to_string(ar_str.size()) + " language lines, expected " +
                          std::to_string(languageCount));

    engine::kv_store& prefs = storage::prefs();
    // −1 stands for no usable saved choice.
    int chosen = -1;
    if (prefs.type_of(pref_lang) == engine::value_type::whole) {
        // Compared at 64 bits before the cast, so a huge saved number cannot wrap round into a
        // valid row.
        const std::int64_t saved = prefs.get_int(pref_lang);
        // A saved number without a row would make every text an error for good: play the device language.
        if (saved >= 0 && saved < static_cast<std::int64_t>(ar_str.size()))
            chosen = static_cast<int>(saved);
        else
            engine::log_warning("the saved language " + std::to_string(saved) + " has no row in " + filePath +
                                "; the device language is used");
    } else if (prefs.has_key(pref_lang)) {
        (void)prefs.get_int(pref_lang); // logs the mismatch
    }
    // The device's language is not written to the preferences, so it is asked for again at each
    // start until a choice is saved.
    if (chosen < 0) {
        systemLanguage = engine::system_language();
        chosen = languageOfDevice(systemLanguage);
    }
    selectLanguage(chosen);
}

void localStr::on_destroy() {
    if (instance == this) instance = nullptr;
}

std::string localStr::getStr(std::string_view code) {
    if (ar_str.empty()) return "#none";
    // Tested after the empty table, so without rows the answer is "#none" whatever languageNum
    // holds.
    if (languageNum < 0 || static_cast<std::size_t>(languageNum) >= ar_str.size())
        throw std::out_of_range("localStr: no language " + std::to_string(languageNum));
    const row& r = ar_str[static_cast<std::size_t>(languageNum)];
    const auto it = r.find(code);
    if (it == r.end()) return "#none";
    const std::string& cell = it->second;
    std::string text;
    text.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        // Only a slash directly followed by n is replaced: "a/nb" becomes two lines, while "1/2"
        // and a slash at the very end stay as they are.
        if (cell[i] == '/' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            text.push_back('\n');
            ++i;
        } else {
            text.push_back(cell[i]);
        }
    }
    return text;
}

// The null test has to come first, because a string_view must not be built from a null pointer.
std::string localStr::getStr(const char* code) { return code ? getStr(std::string_view(code)) : "#none"; }

void localStr::setLang(int langNum) {
    // A number without a language would be saved for good and leave every text an error.
    if (langNum < 0 || langNum >= languageCount) {
        engine::log_warning("no language number " + std::to_string(langNum) + "; the language stays as it is");
        return;
    }
    if (instance) {
        // The next interstitial is due a full interval after the switch.
        if (ads_manager* ads = ads_manager::instance) ads->setInterstitialLastTimeToNow();
    }
    storage::prefs().set_int(pref_lang, langNum);
    // Without a live table the number is only saved, and languageNum stays as it was.
    if (instance) {
        // The scene "game" is rebuilt at the end of the frame; the objects marked to survive stay, and the
        // table the new scene brings starts with the saved choice.
        instance->world().load_scene("game");
        // This object survives the load, so if it stayed, the new scene's table would find
        // instance taken and destroy itself, and the old language would go on. It comes after
        // load_scene because instance is still needed there to reach the world.
        instance->object().destroy();
    }
}

// The tag has to equal an entry in full. "in" is the older code for Indonesian and shares number 9
// with "id".
int localStr::languageOfDevice(std::string_view tag) {
    static constexpr std::pair<std::string_view, int> numbers[] = {
        {"ko", 0},      {"en", 1}, {"es", 2}, {"fr", 3},  {"de", 4},  {"ja", 5},  {"zh-Hans", 6},
        {"zh-Hant", 7}, {"id", 9}, {"in", 9}, {"pt", 10}, {"th", 11}, {"vi", 12},
    };
    // Russian has a row but is only played when chosen by hand.
    for (const auto& [t, n] : numbers)
        if (t == tag) return n;
    return 1;
}

// The number is not checked here; getStr throws if it lies past the rows. The revision moves even
// when the number stays the same, since the table behind it may have been replaced.
void localStr::selectLanguage(int langNum) {
    ++revision;
    languageNum = langNum;
    localFont = fontOf(langNum);
    // Decided by font name, not by language: if font_eng were set to the same role as font_global,
    // English would count as global too.
    localFontIsGlobal = localFont == fontOf(0);
}

std::string localStr::fontOf(int langNum) {
    if (langNum == 1) return instance ? instance->font_eng : std::string(default_font_eng);
    return instance ? instance->font_global : std::string(default_font_global);
}

bool localStr::usesGlobalFont() { return localFontIsGlobal; }

engine::font_face localStr::hanFaceOf(int langNum) {
    switch (langNum) {
    case 0:
        return engine::font_face::korean;
    case 5:
        return engine::font_face::japanese;
    case 7:
        return engine::font_face::traditional_chinese;
    default:
        return engine::font_face::simplified_chinese;
    }
}

// Call it once per label: the factor multiplies the spacing already there, so 1.0 becomes 0.64 and
// a second call would make it 0.4096.
void localStr::translateLabel(engine::text_element& text, std::string_view code) {
    if (usesGlobalFont()) text.line_spacing *= lineSpacing_global;
    text.text = getStr(code);
}

void localStr::setTable(row table) {
    ar_str.clear();
    ar_str.push_back(std::move(table));
    selectLanguage(0);
}

// Going back to language 0 keeps a higher number chosen earlier from pointing past the new rows.
void localStr::setTableText(std::string_view csv) {
    ar_str = rowsOf(csv);
    selectLanguage(0);
}

} // namespace kolva
