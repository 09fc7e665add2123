/*
 * Stands in for a sound device with plain bookkeeping: clip lengths come from the parsed headers,
 * and a voice is a record with a playback position. A clip id is an index into clips_, which only
 * grows, so an id keeps its meaning after unload(). Being in voices_ is what playing means; a
 * voice leaves it through stop(), through finish(), or when advance() carries it past its clip's
 * length. Time moves only by advance(), so without that call a started voice goes on playing.
 */
#include "engine/sound/null_audio.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/sound/ogg_info.h"
#include "engine/sound/wav_info.h"

namespace engine {

clip_id null_audio::load(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot open the file";
        return no_clip;
    }
    // The whole file is read, so a data chunk cut short is measured as it really is; in one block, since a
    // track is megabytes and a character at a time costs more than the rest of a minute's sound.
    std::vector<char> bytes;
    in.seekg(0, std::ios::end);
    // tellg() gives -1 when the seek failed, which leads to the unseekable branch below.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
        // Keeps only the bytes that really arrived, so a short read does not leave zeros that
        // would count as sound.
        bytes.resize(static_cast<std::size_t>(std::max<std::streamoff>(0, in.gcount())));
    } else if (size < 0) { // not seekable: read it as it comes
        // The failed seek left the stream in an error state, and nothing could be read until that
        // is cleared.
        in.clear();
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto data = std::as_bytes(std::span(bytes));
    double seconds = 0;
    // The first four bytes choose the parser, not the file's extension; anything that is not Ogg
    // is tried as WAV.
    if (bytes.size() >= 4 && std::string_view(bytes.data(), 4) == "OggS") {
        const auto info = read_ogg_info(data, &why);
        if (!info) return no_clip;
        seconds = info->seconds();
    } else {
        const auto info = read_wav_info(data, &why);
        if (!info) return no_clip;
        seconds = info->seconds();
    }
    clips_.push_back({file, seconds});
    return static_cast<clip_id>(clips_.size() - 1);
}

double null_audio::length(clip_id clip) const {
    if (clip < 0 || clip >= static_cast<clip_id>(clips_.size())) return 0;
    return clips_[static_cast<std::size_t>(clip)].seconds;
}

voice_id null_audio::start(clip_id clip, float volume, bool loop) {
    if (clip < 0 || clip >= static_cast<clip_id>(clips_.size()) || !clips_[static_cast<std::size_t>(clip)].held)
        return no_voice;
    const voice_id v = next_++;
    voices_[v] = {clip, volume, loop, 0};
    // The history grows to 2048 entries, then the oldest 1024 go before the new one is added,
    // which leaves 1025. Trimming in blocks avoids shifting the vector at each start.
    if (history_.size() >= 2 * history_keep)
        history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(history_keep));
    history_.push_back({clips_[static_cast<std::size_t>(clip)].file, volume, loop});
    return v;
}

void null_audio::set_volume(voice_id voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void null_audio::stop(voice_id voice) {
    voices_.erase(voice);
    pans_.erase(voice);
}

void null_audio::set_pan(voice_id voice, float pan) {
    if (!voices_.contains(voice)) return;
    // Voices ended by advance() or finish() leave their pan behind, so stale entries are swept
    // once the map holds more than 64.
    if (pans_.size() > 64) std::erase_if(pans_, [this](const auto& kv) { return !voices_.contains(kv.first); });
    pans_[voice] = pan;
}

clip_id null_audio::pitched(clip_id clip, float pitch) {
    // Written as a negation so that a NaN pitch is refused along with zero and negative ones.
    if (clip < 0 || clip >= static_cast<clip_id>(clips_.size()) || !(pitch > 0)) return no_clip;
    const clip_rec source = clips_[static_cast<std::size_t>(clip)];
    if (!source.held) return no_clip;
    // A 2 s clip at pitch 1.25 becomes a 1.6 s copy. Pitches multiply, so a copy of that copy at 2
    // reports 2.5.
    clips_.push_back({source.file, source.seconds / pitch, source.pitch * pitch, true, true});
    return static_cast<clip_id>(clips_.size() - 1);
}

void null_audio::unload(clip_id clip) {
    if (clip < 0 || clip >= static_cast<clip_id>(clips_.size())) return;
    // The record stays in place, since erasing it would shift the ids of the later clips. Pitched
    // copies are records of their own and stay held.
    clips_[static_cast<std::size_t>(clip)].held = false;
    finish(clip);
}

int null_audio::loads() const {
    // A file loaded again after unload() counts again, as each load() adds a record.
    return static_cast<int>(
        std::count_if(clips_.begin(), clips_.end(), [](const clip_rec& c) { return !c.copy; }));
}

float null_audio::pan_of(voice_id voice) const {
    auto it = pans_.find(voice);
    return it == pans_.end() || !voices_.contains(voice) ? 0.0f : it->second;
}

float null_audio::pitch_of(clip_id clip) const {
    if (clip < 0 || clip >= static_cast<clip_id>(clips_.size())) return 0;
    return clips_[static_cast<std::size_t>(clip)].pitch;
}

bool null_audio::loaded(clip_id clip) const {
    return clip >= 0 && clip < static_cast<clip_id>(clips_.size()) && clips_[static_cast<std::size_t>(clip)].held;
}

clip_id null_audio::clip_of(voice_id voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? no_clip : it->second.clip;
}

bool null_audio::playing(voice_id voice) const { return voices_.contains(voice); }

void null_audio::advance(double seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        it->second.position += seconds;
        // A 0.5 s clip advanced by 0.3 s twice stands at 0.6 s and ends on the second call; a
        // looping voice's position just keeps growing.
        if (!it->second.loop && it->second.position >= length(it->second.clip))
            it = voices_.erase(it);
        else
            ++it;
    }
}

void null_audio::finish(clip_id clip) {
    std::erase_if(voices_, [clip](const auto& kv) { return kv.second.clip == clip; });
}

float null_audio::volume_of(voice_id voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

int null_audio::playing_count(clip_id clip) const {
    int n = 0;
    for (const auto& [id, v] : voices_) n += v.clip == clip ? 1 : 0;
    return n;
}

} // namespace engine
