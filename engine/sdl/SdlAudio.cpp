/*
 * Plays effects and music by clip name. Effects are loaded at first use and kept until the
 * destructor, while music holds one file at a time, freed when another starts. Everything hangs on
 * open_: it is set only once both SDL audio and the mixer device have started, and the playing
 * methods return at once without it.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include "engine/Log.h"

namespace engine {

SdlAudio::SdlAudio(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("SdlAudio: no sound (") + SDL_GetError() + ")");
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Info(std::string("SdlAudio: no sound device (") + Mix_GetError() + ")");
        // Undoes the start above here, since the destructor skips its clean-up when open_ is
        // false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Playback is halted before the chunks and music it reads are freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [clip, chunk] : effects_) Mix_FreeChunk(chunk);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::filesystem::path SdlAudio::FileOf(const std::string& clip) const {
    const std::string path = clip.find('/') == std::string::npos ? "Sounds/" + clip : clip;
    return assetDir_ / (path + ".wav");
}

void SdlAudio::ReportMissing(const std::string& clip) {
    if (missing_.insert(clip).second)
        Log::Error("SdlAudio: cannot load '" + FileOf(clip).string() + "': " + Mix_GetError());
}

Mix_Chunk* SdlAudio::Effect(const std::string& clip) {
    auto it = effects_.find(clip);
    if (it != effects_.end()) return it->second;
    // An effect that failed once is not looked for on disk again.
    if (missing_.count(clip)) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(FileOf(clip).string().c_str());
    if (!chunk) {
        ReportMissing(clip);
        return nullptr;
    }
    effects_.emplace(clip, chunk);
    return chunk;
}

void SdlAudio::PlayEffect(const std::string& clip) {
    if (!open_) return;
    // All channels busy: the oldest effects play on and this one is dropped.
    if (Mix_Chunk* chunk = Effect(clip)) Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudio::PlayMusic(const std::string& clip) {
    // Asking for the tune already playing lets it run on instead of starting it over.
    if (!open_ || (clip == musicClip_ && Mix_PlayingMusic())) return;
    StopMusic();
    music_ = Mix_LoadMUS(FileOf(clip).string().c_str());
    if (!music_) {
        ReportMissing(clip);
        return;
    }
    musicClip_ = clip;
    Mix_VolumeMusic(musicMuted_ ? 0 : kMusicVolume);
    Mix_PlayMusic(music_, -1);
}

void SdlAudio::StopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicClip_.clear();
}

void SdlAudio::SetMusicMuted(bool muted) {
    // Remembered so that the next PlayMusic starts at the right volume.
    musicMuted_ = muted;
    if (open_) Mix_VolumeMusic(muted ? 0 : kMusicVolume);
}

}  // namespace engine
