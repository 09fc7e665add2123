/*
 * Turns the JSON settings of the ad and offerwall services into plain structs, and checks them
 * together with the list of test devices. Each read starts from the struct's default values, lets
 * the file replace them and applies the run's overrides last, so the file must be valid even when
 * an override decides the provider. Problems are thrown as engine::content_error through a small
 * reader that turns a JSON pointer into a line of the file, so the first one found ends the
 * reading. check_service_settings runs both reads for their checks alone and drops the results.
 */
#include "game/services/service_settings.h"

#include "engine/core/content_error.h"
#include "engine/scene/content.h"

namespace kolva {

namespace {

constexpr const char* ads_path = "settings/ads";
constexpr const char* offerwall_path = "settings/offerwall";

// Borrows the document, which must outlive it. The pointer parameters name the object being read,
// "" for the root; the getters append the key to report a bad value, while a missing key is
// reported at the object, as there is no value to point at.
struct reader {
    const engine::json_doc& doc;
    [[noreturn]] void fail(const std::string& pointer, const std::string& message) const {
        throw engine::content_error(doc.file, doc.line_of(pointer), message);
    }
    // A key whose value is JSON null is found too, so the typed getters reject it instead of using
    // their fallback.
    const nlohmann::json* find(const nlohmann::json& obj, const std::string& key) const {
        const auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    std::string text(const nlohmann::json& obj, const std::string& pointer, const std::string& key,
                     bool required) const {
        const nlohmann::json* v = find(obj, key);
        if (!v) {
            if (required) fail(pointer, "\"" + key + "\" is missing");
            return {};
        }
        if (!v->is_string()) fail(pointer + "/" + key, "\"" + key + "\" must be a string");
        return v->get<std::string>();
    }
    double seconds(const nlohmann::json& obj, const std::string& pointer, const std::string& key,
                   double fallback) const {
        const nlohmann::json* v = find(obj, key);
        if (!v) return fallback;
        // Whole numbers pass as well, and both ends are allowed: 3600 is accepted, 3600.5 is not.
        // The type is tested first because get<double>() throws its own exception on a string or
        // an object.
        if (!v->is_number() || v->get<double>() < 0 || v->get<double>() > 3600)
            fail(pointer + "/" + key, "\"" + key + "\" must be a number of seconds from 0 to 3600");
        return v->get<double>();
    }
    bool flag(const nlohmann::json& obj, const std::string& pointer, const std::string& key, bool fallback) const {
        const nlohmann::json* v = find(obj, key);
        if (!v) return fallback;
        if (!v->is_boolean()) fail(pointer + "/" + key, "\"" + key + "\" must be true or false");
        return v->get<bool>();
    }
    std::string provider(const nlohmann::json& root) const {
        std::string p = text(root, "", "provider", true);
        // providerFor takes every name but "sandbox" as offline, so a misspelt name has to be
        // stopped here or it would quietly select the offline provider.
        if (p != "sandbox" && p != "offline")
            fail("/provider", "\"provider\" must be \"sandbox\" or \"offline\", not \"" + p + "\"");
        return p;
    }
};

// True for an empty string, which is why check_form tests the length separately.
bool all_of(const std::string& s, bool (*ok)(char)) {
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}
bool key_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The value itself never goes into a message: only its length and the form expected.
void check_form(const reader& r, const std::string& key, const std::string& value, std::size_t length,
                bool (*ok)(char), const char* form) {
    // The length counts bytes. A 15-digit hexadecimal id is reported as having 15 characters; one
    // of 16 characters with an upper-case letter gets ", some of another kind" added.
    if (value.size() != length || !all_of(value, ok))
        r.fail("/" + key, "\"" + key + "\" must be " + std::to_string(length) + " " + form +
                              " (the value given has " + std::to_string(value.size()) + " characters" +
                              (all_of(value, ok) ? "" : ", some of another kind") + ")");
}

} // namespace

ad_settings ad_settings::read(const engine::content_library* content) {
    ad_settings s;
    // Null content skips the file and its checks, but the overrides at the end still apply to the
    // defaults.
    if (content) {
        if (!content->exists(ads_path, ".json"))
            throw engine::content_error(std::string(ads_path) + ".json", 0, "the ad settings are missing");
        const engine::json_doc& doc = content->json(ads_path);
        const reader r{doc};
        if (!doc.root.is_object()) r.fail("", "the ad settings must be an object");
        s.provider = r.provider(doc.root);
        s.sdkKey = r.text(doc.root, "", "sdkKey", true);
        s.interstitialAdUnitId = r.text(doc.root, "", "interstitialAdUnitId", true);
        s.rewardedAdUnitId = r.text(doc.root, "", "rewardedAdUnitId", true);
        // Checked whichever provider is named, so an offline configuration needs well-formed keys
        // too.
        check_form(r, "sdkKey", s.sdkKey, 86, key_char, "letters, digits or underscores");
        check_form(r, "interstitialAdUnitId", s.interstitialAdUnitId, 16, lower_hex,
                   "lower-case hexadecimal digits");
        check_form(r, "rewardedAdUnitId", s.rewardedAdUnitId, 16, lower_hex, "lower-case hexadecimal digits");
        // The sandbox block and each key in it are optional: the current member is passed as the
        // fallback, so a key left out keeps the default from the struct.
        if (const nlohmann::json* sb = r.find(doc.root, "sandbox")) {
            if (!sb->is_object()) r.fail("/sandbox", "\"sandbox\" must be an object");
            s.loadSeconds = r.seconds(*sb, "/sandbox", "loadSeconds", s.loadSeconds);
            s.interstitialSeconds = r.seconds(*sb, "/sandbox", "interstitialSeconds", s.interstitialSeconds);
            s.rewardedSeconds = r.seconds(*sb, "/sandbox", "rewardedSeconds", s.rewardedSeconds);
            s.failLoads = r.flag(*sb, "/sandbox", "failLoads", s.failLoads);
        }
    }
    // Applied after the file so that they win. The optional tells "not chosen" from false, so a
    // run can also switch off failing loads that the file switches on.
    if (!providerOverride.empty()) s.provider = providerOverride;
    if (failLoadsOverride) s.failLoads = *failLoadsOverride;
    return s;
}

offerwall_settings offerwall_settings::read(const engine::content_library* content) {
    offerwall_settings s;
    if (content) {
        if (!content->exists(offerwall_path, ".json"))
            throw engine::content_error(std::string(offerwall_path) + ".json", 0,
                                        "the offerwall settings are missing");
        const engine::json_doc& doc = content->json(offerwall_path);
        const reader r{doc};
        if (!doc.root.is_object()) r.fail("", "the offerwall settings must be an object");
        s.provider = r.provider(doc.root);
        if (const nlohmann::json* sb = r.find(doc.root, "sandbox")) {
            if (!sb->is_object()) r.fail("/sandbox", "\"sandbox\" must be an object");
            s.connectSeconds = r.seconds(*sb, "/sandbox", "connectSeconds", s.connectSeconds);
            if (const nlohmann::json* c = r.find(*sb, "contentSeconds")) {
                if (!c->is_object())
                    r.fail("/sandbox/contentSeconds", "\"contentSeconds\" must map placements to seconds");
                for (const auto& [name, v] : c->items()) {
                    (void)v;
                    // The two vectors run in parallel and must grow together: {"a": 2, "b": 0.5}
                    // gives placements "a", "b" and contentSeconds 2, 0.5. The fallback 0 is never
                    // used, since the name comes from the same object.
                    s.placements.push_back(name);
                    s.contentSeconds.push_back(r.seconds(*c, "/sandbox/contentSeconds", name, 0));
                }
            }
        }
    }
    if (!providerOverride.empty()) s.provider = providerOverride;
    return s;
}

namespace {
// Accepts one letter case only, so an id that mixes cases fails.
bool hex_form(const std::string& s, std::size_t n, bool upper) {
    if (s.size() != n) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (upper ? (c >= 'A' && c <= 'F') : (c >= 'a' && c <= 'f')))) return false;
    return true;
}
// 40 or 32 lower-case hexadecimal digits, or the upper-case 8-4-4-4-12 form.
bool test_device_form(const std::string& id) {
    if (hex_form(id, 40, false) || hex_form(id, 32, false)) return true;
    if (id.size() != 36) return false;
    std::string digits;
    // A dash must stand at exactly these four positions and nowhere else, which leaves 36 - 4 = 32
    // characters to be tested as upper-case digits.
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (id[i] == '-')) return false;
        if (!dash) digits.push_back(id[i]);
    }
    return hex_form(digits, 32, true);
}
} // namespace

void check_service_settings(const engine::content_library& content) {
    (void)ad_settings::read(&content);
    (void)offerwall_settings::read(&content);
    constexpr const char* devices = "settings/testDevices";
    // The device list is optional, unlike the two settings files above.
    if (!content.exists(devices, ".json")) return;
    const engine::json_doc& doc = content.json(devices);
    const reader r{doc};
    const nlohmann::json* list = doc.root.is_object() ? r.find(doc.root, "testDevices") : nullptr;
    if (!list || !list->is_array()) r.fail("", "\"testDevices\" must be a list of device ids");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        // The pointer counts from 0 and the message from 1: a bad third entry is looked up at
        // /testDevices/2 and reported as test device 3, without quoting the id.
        if (!e.is_string() || !test_device_form(e.get<std::string>()))
            r.fail("/testDevices/" + std::to_string(i),
                   "test device " + std::to_string(i + 1) +
                       " is not an id: 40 or 32 lower-case hexadecimal digits, or the upper-case 8-4-4-4-12 form");
    }
}

} // namespace kolva
