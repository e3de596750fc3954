#pragma once

#include <string>

namespace engine {

// The device's sound output: one-shot effects, which may overlap each other, and one music
// track. Clips are named by asset path ("Sounds/Click"); the window backend maps names to sound
// files, headless runs stay silent unless a test installs a RecordingAudio.
class Audio {
public:
    virtual ~Audio() = default;

    // Starts `clip` once, over whatever else is playing.
    virtual void PlayOneShot(const std::string& clip) = 0;
    // Replaces the running track with `clip`, looping.
    virtual void PlayMusic(const std::string& clip) = 0;
    virtual void StopMusic() = 0;
    // A muted track keeps running silently, so unmuting resumes where it is now.
    virtual void SetMusicMuted(bool muted) = 0;

    // The installed device; a silent one until the backend or a test installs another.
    static Audio& Device();
    // Installs `device`, which must outlive its use (not owned); nullptr puts the silent one
    // back.
    static void Install(Audio* device);
};

}  // namespace engine
