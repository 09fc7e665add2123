#include "game/run/replay.h"

#include "engine/store/store_error.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/log.h"
#include "engine/store/stores.h"

#ifndef KOLVA_VERSION
#define KOLVA_VERSION "0"
#endif

namespace kolva {

namespace {

constexpr char magic[8] = {'K', 'O', 'L', 'V', 'A', 'R', 'P', 'L'};
constexpr std::uint64_t fnv_offset = 1469598103934665603ULL;
constexpr std::uint64_t fnv_prime = 1099511628211ULL;
// Sanity limits: a file that claims more than these is damaged, not large.
constexpr std::uint64_t max_text = 1u << 20;
constexpr std::uint64_t max_count = 1u << 26;

std::uint64_t fnv(std::uint64_t h, const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * fnv_prime;
    return h;
}

// Frame flags.
enum : std::uint8_t {
    f_focus_changed = 1,
    f_focused = 2,
    f_resized = 4,
    f_keys = 8,
    f_pointer = 16,
    f_text = 32,
    f_wheel = 64,
    f_pad = 128,
};

class writer {
public:
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void raw(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
    void var(std::uint64_t v) {
        do {
            std::uint8_t b = v & 0x7f;
            v >>= 7;
            u8(v ? (b | 0x80) : b);
        } while (v);
    }
    void svar(std::int64_t v) { var((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
    void f32(float v) {
        const auto b = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(b >> (8 * i)));
    }
    void text(std::string_view s) {
        var(s.size());
        raw(s.data(), s.size());
    }
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

class reader {
public:
    reader(std::string_view data, const std::string& where) : data_(data), where_(where) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw replay_error(where_ + ": " + what + " at byte " + std::to_string(pos_) + " (the replay is damaged)");
    }
    void need(std::size_t n) const {
        if (data_.size() - pos_ < n)
            throw replay_error(where_ + ": cut short at byte " + std::to_string(pos_) +
                               " (the replay is truncated)");
    }
    std::uint8_t u8() {
        need(1);
        return static_cast<std::uint8_t>(data_[pos_++]);
    }
    std::uint64_t var() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = u8();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number longer than ten bytes");
    }
    std::int64_t svar() {
        const std::uint64_t v = var();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::uint64_t count(std::uint64_t limit = max_count) {
        const std::uint64_t n = var();
        if (n > limit) fail("a count of " + std::to_string(n));
        return n;
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(u8()) << (8 * i);
        return v;
    }
    double f64() { return std::bit_cast<double>(u64()); }
    float f32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
        return std::bit_cast<float>(v);
    }
    std::string text() {
        const std::uint64_t n = count(max_text);
        need(n);
        std::string s(data_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    std::size_t pos() const { return pos_; }
    bool at_end() const { return pos_ == data_.size(); }

private:
    std::string_view data_;
    std::string where_;
    std::size_t pos_ = 0;
};

void write_fields(writer& w, const engine::record& fields) {
    w.var(fields.size());
    for (const auto& [name, v] : fields) {
        w.text(name);
        w.u8(static_cast<std::uint8_t>(v.index()));
        if (const auto* i = std::get_if<std::int64_t>(&v))
            w.svar(*i);
        else if (const auto* d = std::get_if<double>(&v))
            w.f64(*d);
        else if (const auto* b = std::get_if<bool>(&v))
            w.u8(*b);
        else
            w.text(std::get<std::string>(v));
    }
}

engine::record read_fields(reader& r) {
    engine::record fields;
    for (std::uint64_t n = r.count(); n > 0; --n) {
        std::string name = r.text();
        switch (r.u8()) {
        case 0:
            fields[name] = r.svar();
            break;
        case 1:
            fields[name] = r.f64();
            break;
        case 2:
            fields[name] = r.u8() != 0;
            break;
        case 3:
            fields[name] = r.text();
            break;
        default:
            r.fail("an unknown record property kind");
        }
    }
    return fields;
}

void write_value(writer& w, const replay_value& v) {
    w.u8(v.preference ? 1 : 0);
    w.text(v.key);
    w.u8(static_cast<std::uint8_t>(v.type));
    switch (v.type) {
    case engine::value_type::whole:
        w.svar(v.whole);
        break;
    case engine::value_type::real:
        w.f64(v.real);
        break;
    case engine::value_type::boolean:
        w.u8(v.boolean);
        break;
    case engine::value_type::text:
        w.text(v.text);
        break;
    case engine::value_type::text_list:
        w.var(v.list.size());
        for (const auto& s : v.list) w.text(s);
        break;
    case engine::value_type::record:
        write_fields(w, v.fields);
        break;
    }
}

replay_value read_value(reader& r) {
    replay_value v;
    const std::uint8_t store = r.u8();
    if (store > 1) r.fail("an unknown store");
    v.preference = store == 1;
    v.key = r.text();
    const std::uint8_t type = r.u8();
    if (type < 1 || type > 6) r.fail("an unknown value type");
    v.type = static_cast<engine::value_type>(type);
    switch (v.type) {
    case engine::value_type::whole:
        v.whole = r.svar();
        break;
    case engine::value_type::real:
        v.real = r.f64();
        break;
    case engine::value_type::boolean:
        v.boolean = r.u8() != 0;
        break;
    case engine::value_type::text:
        v.text = r.text();
        break;
    case engine::value_type::text_list:
        for (std::uint64_t n = r.count(); n > 0; --n) v.list.push_back(r.text());
        break;
    case engine::value_type::record:
        v.fields = read_fields(r);
        break;
    }
    return v;
}

void write_frame(writer& w, const replay_frame& f) {
    const engine::window_events& e = f.events;
    std::uint8_t flags = 0;
    if (f.focus_changed) flags |= f_focus_changed;
    if (f.focused) flags |= f_focused;
    if (e.resized) flags |= f_resized;
    if (!e.keys.empty()) flags |= f_keys;
    if (!e.pointer.empty()) flags |= f_pointer;
    if (!e.text.empty()) flags |= f_text;
    if (e.wheel != 0) flags |= f_wheel;
    if (!e.pad.empty()) flags |= f_pad;
    w.var(f.elapsed_us);
    w.u8(flags);
    if (e.resized) {
        w.svar(e.size.x);
        w.svar(e.size.y);
    }
    if (flags & f_keys) {
        w.var(e.keys.size());
        for (const auto& k : e.keys) {
            w.text(k.name);
            w.u8(static_cast<std::uint8_t>((k.down ? 1 : 0) | (k.repeat ? 2 : 0)));
        }
    }
    if (flags & f_pointer) {
        w.var(e.pointer.size());
        for (const auto& p : e.pointer) {
            w.u8(static_cast<std::uint8_t>(static_cast<int>(p.action) | (p.touch ? 4 : 0)));
            w.svar(p.button);
            w.svar(p.finger);
            w.f32(p.position.x);
            w.f32(p.position.y);
        }
    }
    if (flags & f_text) w.text(e.text);
    if (flags & f_wheel) w.f32(e.wheel);
    if (flags & f_pad) {
        w.var(e.pad.size());
        for (const auto& p : e.pad) {
            w.u8(static_cast<std::uint8_t>(p.what));
            if (p.what == engine::pad_event::kind::axis) {
                w.u8(static_cast<std::uint8_t>(p.axis));
                w.f32(p.value);
            } else if (p.what == engine::pad_event::kind::button_down ||
                       p.what == engine::pad_event::kind::button_up) {
                w.u8(static_cast<std::uint8_t>(p.button));
            }
        }
    }
}

replay_frame read_frame(reader& r) {
    replay_frame f;
    const std::uint64_t elapsed = r.var();
    if (elapsed > 10'000'000) r.fail("a frame of more than ten seconds");
    f.elapsed_us = static_cast<std::uint32_t>(elapsed);
    const std::uint8_t flags = r.u8();
    f.focus_changed = flags & f_focus_changed;
    f.focused = flags & f_focused;
    engine::window_events& e = f.events;
    if (flags & f_resized) {
        e.resized = true;
        e.size.x = static_cast<int>(r.svar());
        e.size.y = static_cast<int>(r.svar());
    }
    if (flags & f_keys)
        for (std::uint64_t n = r.count(4096); n > 0; --n) {
            engine::key_event k;
            k.name = r.text();
            const std::uint8_t b = r.u8();
            k.down = b & 1;
            k.repeat = b & 2;
            e.keys.push_back(std::move(k));
        }
    if (flags & f_pointer)
        for (std::uint64_t n = r.count(4096); n > 0; --n) {
            engine::pointer_event p;
            const std::uint8_t b = r.u8();
            if ((b & 3) > 2) r.fail("an unknown pointer action");
            p.action = static_cast<engine::pointer_action>(b & 3);
            p.touch = b & 4;
            p.button = static_cast<int>(r.svar());
            p.finger = r.svar();
            p.position.x = r.f32();
            p.position.y = r.f32();
            e.pointer.push_back(p);
        }
    if (flags & f_text) e.text = r.text();
    if (flags & f_wheel) e.wheel = r.f32();
    if (flags & f_pad)
        for (std::uint64_t n = r.count(4096); n > 0; --n) {
            engine::pad_event p;
            const std::uint8_t what = r.u8();
            if (what > static_cast<std::uint8_t>(engine::pad_event::kind::axis)) r.fail("an unknown pad event");
            p.what = static_cast<engine::pad_event::kind>(what);
            if (p.what == engine::pad_event::kind::axis) {
                const std::uint8_t a = r.u8();
                if (a >= static_cast<std::uint8_t>(engine::pad_axis::count)) r.fail("an unknown pad axis");
                p.axis = static_cast<engine::pad_axis>(a);
                p.value = r.f32();
            } else if (p.what == engine::pad_event::kind::button_down ||
                       p.what == engine::pad_event::kind::button_up) {
                const std::uint8_t b = r.u8();
                if (b >= static_cast<std::uint8_t>(engine::pad_button::count)) r.fail("an unknown pad button");
                p.button = static_cast<engine::pad_button>(b);
            }
            e.pad.push_back(p);
        }
    return f;
}

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw replay_error(file.string() + ": cannot be read: " + std::strerror(errno));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

const std::string& game_version() {
    static const std::string v = KOLVA_VERSION;
    return v;
}

std::uint64_t content_hash(const std::filesystem::path& content_root) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(content_root))
        if (e.is_regular_file()) files.push_back(std::filesystem::relative(e.path(), content_root));
    std::sort(files.begin(), files.end());
    std::uint64_t h = fnv_offset;
    for (const auto& rel : files) {
        const std::string name = rel.generic_string();
        h = fnv(h, name.data(), name.size() + 1); // the terminating zero keeps names apart from bytes
        const std::string bytes = slurp(content_root / rel);
        h = fnv(h, bytes.data(), bytes.size());
    }
    return h;
}

replay_recorder::replay_recorder(const replay& r) {
    info_ = r;
    info_.frames.clear();
    info_.final_hash.clear();
    writer w;
    w.raw(magic, sizeof magic);
    w.var(replay::format);
    w.text(r.version);
    w.u64(r.content_hash);
    w.u64(r.seed);
    w.text(r.map);
    w.svar(r.floor);
    w.u8(r.autoplay);
    w.svar(r.window_size.x);
    w.svar(r.window_size.y);
    w.text(r.scene);
    w.text(r.ads);
    w.u8(r.ad_fail_loads);
    w.svar(r.wall_start);
    w.var(r.save.size());
    for (const auto& v : r.save) write_value(w, v);
    header_ = std::move(w.bytes());
}

void replay_recorder::add(const replay_frame& f) {
    writer w;
    write_frame(w, f);
    frames_bytes_ += w.bytes();
    ++frames_;
}

std::string replay_recorder::finish(const std::string& final_hash) const {
    writer w;
    w.raw(header_.data(), header_.size());
    w.var(frames_);
    w.raw(frames_bytes_.data(), frames_bytes_.size());
    w.text(final_hash);
    const std::uint64_t sum = fnv(fnv_offset, w.bytes().data(), w.bytes().size());
    w.u64(sum);
    return std::move(w.bytes());
}

std::string encode_replay(const replay& r) {
    replay_recorder rec(r);
    for (const auto& f : r.frames) rec.add(f);
    return rec.finish(r.final_hash);
}

replay decode_replay(const std::string& bytes, const std::string& where) {
    if (bytes.size() < sizeof magic || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        throw replay_error(where + ": not a replay (it does not start with KOLVARPL)");
    if (bytes.size() < sizeof magic + 8) throw replay_error(where + ": cut short (the replay is truncated)");
    // The checksum first: a file damaged anywhere is refused before any of it is believed.
    const std::size_t body = bytes.size() - 8;
    reader tail(std::string_view(bytes).substr(body), where);
    const std::uint64_t stored = tail.u64();
    const bool sum_ok = fnv(fnv_offset, bytes.data(), body) == stored;

    reader r(std::string_view(bytes).substr(0, body), where);
    for (std::size_t i = 0; i < sizeof magic; ++i) r.u8();
    const std::uint64_t format = r.var();
    if (format != replay::format && format != 1)
        throw replay_error(where + ": a replay of format " + std::to_string(format) + ", this game reads format " +
                           std::to_string(replay::format));
    if (!sum_ok) throw replay_error(where + ": the checksum does not match (the replay is truncated or damaged)");
    replay out;
    out.version = r.text();
    out.content_hash = r.u64();
    out.seed = r.u64();
    out.map = r.text();
    out.floor = static_cast<int>(r.svar());
    out.autoplay = r.u8() != 0;
    out.window_size.x = static_cast<int>(r.svar());
    out.window_size.y = static_cast<int>(r.svar());
    if (format >= 2) {
        out.scene = r.text();
        out.ads = r.text();
        out.ad_fail_loads = r.u8() != 0;
        out.wall_start = r.svar();
    }
    for (std::uint64_t n = r.count(); n > 0; --n) out.save.push_back(read_value(r));
    const std::uint64_t frames = r.count();
    out.frames.reserve(frames);
    for (std::uint64_t i = 0; i < frames; ++i) out.frames.push_back(read_frame(r));
    out.final_hash = r.text();
    if (!r.at_end()) r.fail("bytes after the trailer");
    return out;
}

void write_replay(const std::filesystem::path& file, const replay& r) {
    write_replay_bytes(file, encode_replay(r));
}

void write_replay_bytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::path tmp = file;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            throw replay_error(file.string() + ": cannot be written: " + std::strerror(errno));
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        throw replay_error(file.string() + ": cannot be written: " + ec.message());
    }
}

replay read_replay(const std::filesystem::path& file) { return decode_replay(slurp(file), file.string()); }

std::vector<replay_value> snapshot_stores(const engine::stores& s) {
    std::vector<replay_value> out;
    for (const bool pref : {false, true}) {
        const engine::kv_store& store = pref ? s.preferences : s.data;
        for (const std::string& key : store.keys()) {
            const auto type = store.type_of(key);
            if (!type) continue;
            replay_value v;
            v.preference = pref;
            v.key = key;
            v.type = *type;
            switch (*type) {
            case engine::value_type::whole:
                v.whole = store.get_int(key);
                break;
            case engine::value_type::real:
                v.real = store.get_float(key);
                break;
            case engine::value_type::boolean:
                v.boolean = store.get_bool(key);
                break;
            case engine::value_type::text:
                v.text = store.get_string(key);
                break;
            case engine::value_type::text_list:
                v.list = store.get_string_list(key);
                break;
            case engine::value_type::record:
                v.fields = store.get_record(key);
                break;
            }
            out.push_back(std::move(v));
        }
    }
    return out;
}

bool restore_stores(engine::stores& s, const std::vector<replay_value>& values) {
    try {
        s.data.delete_all();
        s.preferences.delete_all();
        for (const replay_value& v : values) {
            engine::kv_store& store = v.preference ? s.preferences : s.data;
            switch (v.type) {
            case engine::value_type::whole:
                store.set_int(v.key, v.whole);
                break;
            case engine::value_type::real:
                store.set_float(v.key, v.real);
                break;
            case engine::value_type::boolean:
                store.set_bool(v.key, v.boolean);
                break;
            case engine::value_type::text:
                store.set_string(v.key, v.text);
                break;
            case engine::value_type::text_list:
                store.set_string_list(v.key, v.list);
                break;
            case engine::value_type::record:
                store.set_record(v.key, v.fields);
                break;
            }
        }
        return true;
    } catch (const engine::store_write_error&) {
        return false; // logged by the store
    }
}

std::filesystem::path replay_folder(const std::filesystem::path& data_dir) {
    const std::filesystem::path folder = data_dir / "replays";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw replay_error(folder.string() + ": cannot be created: " + ec.message());
    return folder;
}

std::filesystem::path next_replay_file(const std::filesystem::path& folder) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::filesystem::path file = folder / (std::string("run-") + stamp + ".kolvarep");
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / (std::string("run-") + stamp + "-" + std::to_string(n) + ".kolvarep");
    return file;
}

void prune_replays(const std::filesystem::path& folder, std::size_t keep) {
    std::vector<std::filesystem::path> runs;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".kolvarep" &&
            e.path().filename().string().rfind("run-", 0) == 0)
            runs.push_back(e.path());
    if (runs.size() <= keep) return;
    std::sort(runs.begin(), runs.end());
    for (std::size_t i = 0; i + keep < runs.size(); ++i) std::filesystem::remove(runs[i], ec);
}

} // namespace kolva
