#include "engine/sound/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int mix_volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

} // namespace

std::unique_ptr<sdl_audio> sdl_audio::open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(channel_count);
    const int bytes_per_frame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    return std::unique_ptr<sdl_audio>(new sdl_audio(frequency, channels, bytes_per_frame));
}

sdl_audio::sdl_audio(int frequency, int /*channels*/, int bytes_per_frame)
    : channel_voice_(channel_count, no_voice), frequency_(frequency), bytes_per_frame_(bytes_per_frame) {}

sdl_audio::~sdl_audio() {
    Mix_HaltChannel(-1);
    for (clip_rec& c : clips_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

clip_id sdl_audio::load(const std::filesystem::path& file, std::string& why) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
        why = Mix_GetError();
        return no_clip;
    }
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
    if (clip < 0 || clip >= static_cast<clip_id>(clips_.size())) return no_voice;
    const int channel = Mix_PlayChannel(-1, clips_[static_cast<std::size_t>(clip)].chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= channel_count) return no_voice; // every channel busy: this one is dropped
    Mix_Volume(channel, mix_volume(volume));
    const voice_id v = next_++;
    channel_voice_[static_cast<std::size_t>(channel)] = v;
    return v;
}

int sdl_audio::channel_of(voice_id voice) const {
    if (voice == no_voice) return -1;
    for (int c = 0; c < channel_count; ++c)
        if (channel_voice_[static_cast<std::size_t>(c)] == voice) return c;
    return -1;
}

void sdl_audio::set_volume(voice_id voice, float volume) {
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
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void sdl_audio::set_master_volume(float volume) {
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
    Mix_MasterVolume(mix_volume(volume));
#else
    // Older mixers have no master volume: every channel takes it instead.
    Mix_Volume(-1, mix_volume(volume));
#endif
}

} // namespace engine
