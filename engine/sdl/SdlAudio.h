#pragma once

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/AudioOutput.h"

namespace engine {

// Effects and music through SDL_mixer, from the WAV files of the asset folder: a clip
// "Sounds/click" (or just "click") is Sounds/click.wav. Without an audio device (a virtual
// display, a build machine) it stays silent and every call does nothing.
class SdlAudio : public AudioOutput {
public:
    static constexpr int kChannels = 16;
    static constexpr int kMusicVolume = MIX_MAX_VOLUME / 3;

    explicit SdlAudio(std::filesystem::path assetDir);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool available() const { return open_; }

    void PlayEffect(const std::string& clip) override;
    void PlayMusic(const std::string& clip) override;
    void StopMusic() override;
    void SetMusicMuted(bool muted) override;

private:
    std::filesystem::path FileOf(const std::string& clip) const;
    Mix_Chunk* Effect(const std::string& clip);
    void ReportMissing(const std::string& clip);

    std::filesystem::path assetDir_;
    bool open_ = false;
    bool musicMuted_ = false;
    std::map<std::string, Mix_Chunk*> effects_;
    std::set<std::string> missing_;
    std::string musicClip_;
    Mix_Music* music_ = nullptr;
};

}  // namespace engine
