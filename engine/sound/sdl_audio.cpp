/*
 * Plays clips through SDL_mixer, with a table that ties each mixer channel to the voice last
 * started on it. Clip ids index clips_, whose slots are emptied but not removed; voice ids count
 * up and are turned back into channels by channel_of(). When a channel is reused its entry is
 * overwritten, so calls with the older voice id find no channel and do nothing. open() must
 * succeed before an object exists, and the destructor undoes what open() set up.
 */
#include "engine/sound/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64; values outside 0 to 1 are clamped first.
int mix_volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

} // namespace

std::unique_ptr<sdl_audio> sdl_audio::open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        why = Mix_GetError();
        // Balances the successful init above, since no object will exist whose destructor could do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Asks the mixer for the format in use, because clip lengths and resampling are computed from
    // it. For 16-bit stereo a frame is 2 × 2 = 4 bytes.
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(channel_count);
    const int bytes_per_frame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    return std::unique_ptr<sdl_audio>(new sdl_audio(rate, channels, bytes_per_frame, format));
}

sdl_audio::sdl_audio(int rate, int channels, int bytes_per_frame, std::uint16_t format)
    : channel_voice_(channel_count, no_voice), frequency_(rate), channels_(channels),
      bytes_per_frame_(bytes_per_frame), format_(format) {}

sdl_audio::~sdl_audio() {
    // Channels are halted before their chunks are freed, and the chunks are freed while the mixer
    // is still open.
    Mix_HaltChannel(-1);
    for (clip_rec& c : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

clip_id sdl_audio::load(const std::filesystem::path& file, std::string& why) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
        why = Mix_GetError();
        return no_clip;
    }
    // The mixer has already converted the samples to the output format, so bytes divide straight
    // into frames: 176400 bytes at 4 per frame and 44100 Hz last 1 s.
    const double seconds =
        frequency_ > 0 && bytes_per_frame_ > 0
            ? static_cast<double>(chunk->alen / static_cast<Uint32>(bytes_per_frame_)) / frequency_
            : 0.0;
    clips_.push_back({chunk, seconds});
    return static_cast<clip_id>(clips_.size() - 1);
}

double sdl_audio::length(clip_id clip) const {
    if (clip < 0 || clip >= static_cast<clip_id>(clips_.size())) return 0;
    return clips_[static_cast<std::size_t>(clip)].seconds;
}

voice_id sdl_audio::start(clip_id clip, float volume, bool loop) {
    if (clip < 0 || clip >= static_cast<clip_id>(clips_.size()) || !clips_[static_cast<std::size_t>(clip)].chunk)
        return no_voice;
    // Channel -1 asks for any free channel; a loop count of -1 repeats without end and 0 plays
    // once.
    const int channel = Mix_PlayChannel(-1, clips_[static_cast<std::size_t>(clip)].chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= channel_count) return no_voice; // every channel busy: this one is dropped
    // A channel also keeps the volume of its last voice, so it is set for each new one.
    Mix_Volume(channel, mix_volume(volume));
    Mix_SetPanning(channel, 255, 255); // a channel's panning outlives its last voice: each voice starts centred
    const voice_id v = next_++;
    channel_voice_[static_cast<std::size_t>(channel)] = v;
    return v;
}

int sdl_audio::channel_of(voice_id voice) const {
    // Idle channels hold no_voice in the table, so without this check no_voice would match one of
    // them.
    if (voice == no_voice) return -1;
    for (int c = 0; c < channel_count; ++c)
        if (channel_voice_[static_cast<std::size_t>(c)] == voice) return c;
    return -1;
}

void sdl_audio::set_volume(voice_id voice, float volume) {
    // A voice that played out stays in the table until its channel is reused, hence the extra
    // check that the channel is playing.
    if (const int c = channel_of(voice); c >= 0 && Mix_Playing(c)) Mix_Volume(c, mix_volume(volume));
}

void sdl_audio::stop(voice_id voice) {
    if (const int c = channel_of(voice); c >= 0) {
        Mix_HaltChannel(c);
        channel_voice_[static_cast<std::size_t>(c)] = no_voice;
    }
}

bool sdl_audio::playing(voice_id voice) const {
    const int c = channel_of(voice);
    return c >= 0 && Mix_Playing(c) != 0;
}

void sdl_audio::set_paused(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void sdl_audio::set_pan(voice_id voice, float pan) {
    const int c = channel_of(voice);
    if (c < 0 || !Mix_Playing(c)) return;
    // The near side stays at full volume and the far side falls away, by the constant-power law, so a sound in
    // the middle is as loud as it was unpanned.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.785398163f;
    // At pan 0 the cosine and sine are both about 0.707, and the factor 1.414 lifts them to 1, so
    // both sides get 255. At pan 0.5 the left side gets 138, while the right would come to about
    // 1.31 and is clamped to 255.
    const auto side = [](float g) {
        return static_cast<Uint8>(std::lround(std::clamp(g * 1.41421356f, 0.0f, 1.0f) * 255));
    };
    Mix_SetPanning(c, side(std::cos(angle)), side(std::sin(angle)));
}

clip_id sdl_audio::pitched(clip_id clip, float pitch) {
    if (clip < 0 || clip >= static_cast<clip_id>(clips_.size()) || !(pitch > 0)) return no_clip;
    const Mix_Chunk* source = clips_[static_cast<std::size_t>(clip)].chunk;
    // The mixer's chunks are in the device's format; only 16-bit samples are resampled.
    if (!source || SDL_AUDIO_BITSIZE(format_) != 16 || channels_ < 1) return no_clip;
    const auto* in = reinterpret_cast<const Sint16*>(source->abuf);
    const std::size_t frames_in = source->alen / static_cast<Uint32>(bytes_per_frame_);
    // Interpolation needs a frame and its successor, and frames_in - 2 below would wrap around for
    // a single frame.
    if (frames_in < 2) return no_clip;
    // Sized so that the last output frame still falls within the input: 44101 frames at pitch 2
    // give 22051, and the last one reads position 44100.
    const auto frames_out = static_cast<std::size_t>(static_cast<double>(frames_in - 1) / pitch) + 1;
    const std::size_t bytes = frames_out * static_cast<std::size_t>(bytes_per_frame_);
    // Taken from SDL's allocator because SDL_mixer will free it.
    auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
    if (!out) return no_clip;
    const auto ch = static_cast<std::size_t>(channels_);
    // Linear interpolation: for a change of a few per cent the images it leaves are far under the sound.
    for (std::size_t f = 0; f < frames_out; ++f) {
        const double at = static_cast<double>(f) * pitch;
        // Stops at the last but one frame so that i + 1 exists; a position on the final frame is
        // then reached with frac = 1.
        const auto i = std::min(static_cast<std::size_t>(at), frames_in - 2);
        const double frac = std::min(1.0, at - static_cast<double>(i));
        for (std::size_t c = 0; c < ch; ++c) {
            const double a = in[i * ch + c], b = in[(i + 1) * ch + c];
            out[f * ch + c] = static_cast<Sint16>(std::lround(a + (b - a) * frac));
        }
    }
    // The chunk points at these samples rather than copying them, so the buffer is freed here only
    // when this call fails.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
    if (!chunk) {
        SDL_free(out);
        return no_clip;
    }
    chunk->allocated = 1; // Mix_FreeChunk frees the samples with the chunk
    const double seconds = frequency_ > 0 ? static_cast<double>(frames_out) / frequency_ : 0.0;
    clips_.push_back({chunk, seconds});
    return static_cast<clip_id>(clips_.size() - 1);
}

void sdl_audio::unload(clip_id clip) {
    if (clip < 0 || clip >= static_cast<clip_id>(clips_.size())) return;
    clip_rec& rec = clips_[static_cast<std::size_t>(clip)];
    if (!rec.chunk) return;
    for (int c = 0; c < channel_count; ++c)
        if (Mix_GetChunk(c) == rec.chunk) {
            Mix_HaltChannel(c);
            channel_voice_[static_cast<std::size_t>(c)] = no_voice;
        }
    Mix_FreeChunk(rec.chunk);
    // The empty slot keeps later ids in place, makes start() and pitched() refuse this clip, and
    // keeps the destructor from freeing it twice.
    rec.chunk = nullptr;
    rec.seconds = 0;
}

void sdl_audio::set_master_volume(float volume) {
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
    // Scales on top of the channels' own volumes, which keep the values set for their voices.
    Mix_MasterVolume(mix_volume(volume));
#else
    // Older mixers have no master volume: every channel takes it instead.
    Mix_Volume(-1, mix_volume(volume));
#endif
}

} // namespace engine
